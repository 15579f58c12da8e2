#!/usr/bin/env bash
# Serves the browser build (scripts/web-build.sh) on port ${1:-8080} of every
# address of this machine: http://localhost:8080/sugar-tactics.html here, or
# this machine's address from a phone on the same network.
# Files are sent gzip-compressed where the build left a .gz beside them.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${WEB_BUILD_DIR:-build-web}
[ -f "$dir/sugar-tactics.html" ] || { echo "no $dir/sugar-tactics.html: run ./scripts/web-build.sh first" >&2; exit 2; }
port=${1:-8080}
echo "http://localhost:$port/sugar-tactics.html"
for address in $(hostname -I 2>/dev/null); do echo "http://$address:$port/sugar-tactics.html"; done
exec /usr/bin/python3 scripts/web_serve.py "$dir" "$port"
