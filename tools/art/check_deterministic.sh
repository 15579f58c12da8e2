#!/usr/bin/env bash
# Fails when assets/art/ and assets/anim/units/ do not hold exactly what
# the generator makes now: a file that differs byte for byte, one that is
# missing, or a stale picture it no longer makes. Run scripts/gen-art.sh
# to fix.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec scripts/gen-art.sh --check
