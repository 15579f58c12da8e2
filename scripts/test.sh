#!/usr/bin/env bash
# Installs what is missing, builds, checks the include order and the string tables and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# The engine's and the game's include order (cmake/layers.json; every build
# checks it too), then the check's own cases.
python3 scripts/check_includes.py
python3 scripts/check_includes_test.py
# The colour-vision pictures' simulation (Debian's interpreter: Pillow and NumPy).
/usr/bin/python3 -B tools/colour_vision/simulate_test.py
# The docs' paths, module table and registered types against the repository and the built game.
python3 scripts/check_docs.py --binary "${BUILD_DIR:-build}/sugar-tactics"
python3 scripts/check_docs_test.py
# Every text a player reads names a key that both string tables have, then the check's own cases.
python3 scripts/check_strings.py
python3 scripts/check_strings_test.py
# The browser build's standard library (Emscripten's libc++ of Debian 12) has
# no ranges algorithms: caught here, not minutes later in the browser build.
if grep -rnE 'std::ranges::[a-z_]+\(' src play | grep -vE 'std::ranges::(size|ssize|empty|begin|end|data)\('; then
  echo "test.sh: the browser build cannot compile std::ranges algorithms: use the iterator ones" >&2
  exit 1
fi
# CTEST_ARGS: more ctest options, e.g. -E NAME to leave a test out.
# shellcheck disable=SC2086 # several options
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" ${CTEST_ARGS:-}
