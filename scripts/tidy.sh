#!/usr/bin/env bash
# clang-tidy (.clang-tidy's checks) over src/ and play/ with all cores, from
# the compile commands of ${BUILD_DIR:-build}, which must be configured.
# Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/packages.sh
install_missing clang-tidy
build_dir=${BUILD_DIR:-build}
if [ ! -f "$build_dir/compile_commands.json" ]; then
  echo "$build_dir/compile_commands.json missing: configure the build first" >&2
  exit 1
fi
run-clang-tidy -quiet -p "$build_dir" -j "$(nproc)" "^$(pwd)/(src|play)/.*\.cpp$"
