#!/usr/bin/env bash
# Installs what is missing, builds, checks the include order and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# The engine's and the game's include order (cmake/layers.json; every build
# checks it too), then the check's own cases.
python3 scripts/check_includes.py
python3 scripts/check_includes_test.py
# CTEST_ARGS: more ctest options, e.g. -E NAME to leave a test out.
# shellcheck disable=SC2086 # several options
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" ${CTEST_ARGS:-}
