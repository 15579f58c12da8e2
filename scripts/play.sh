#!/usr/bin/env bash
# Installs what is missing, builds and plays. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
exec ./build/sugar-tactics "$@"
