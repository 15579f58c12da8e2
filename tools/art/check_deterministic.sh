#!/usr/bin/env bash
# Fails when assets/art/ does not hold exactly what the generator draws
# now: a picture that differs byte for byte, one that is missing, or a
# stale one it no longer makes. Run scripts/gen-art.sh to fix.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec scripts/gen-art.sh --check
