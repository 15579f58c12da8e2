#!/usr/bin/env bash
# Builds the browser version into ${WEB_BUILD_DIR:-build-web}: installs the
# Debian packages it needs (only those missing), builds the libraries from
# third_party/ once (scripts/web-deps.sh caches them), then the game as
# build-web/sugar-tactics.html with its .js, .wasm and .data. Extra CMake
# options may be passed in CMAKE_ARGS. scripts/web-serve.sh serves it.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten cmake ninja-build nlohmann-json3-dev libcli11-dev libfmt-dev vorbis-tools pngquant fonttools gzip)
source scripts/lib/packages.sh
install_missing "${packages[@]}"

# Debian's emscripten finds its JavaScript parser among Debian's Node
# modules, which a Node from elsewhere does not search (web-deps.sh too).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

prefix=$(./scripts/web-deps.sh)
build_dir=${WEB_BUILD_DIR:-build-web}
# Libraries of another key (new archives) sit in another folder: the paths
# that an earlier configure found and cached would still name the old ones.
if [ "$(cat "$build_dir/web-deps-prefix" 2>/dev/null)" != "$prefix" ]; then
  rm -f "$build_dir/CMakeCache.txt"
fi
# shellcheck disable=SC2086 # CMAKE_ARGS holds several options
emcmake cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" ${CMAKE_ARGS:-}
echo "$prefix" > "$build_dir/web-deps-prefix"
cmake --build "$build_dir" -j "${WEB_JOBS:-$(nproc)}"
ls -l "$build_dir"/sugar-tactics.{html,js,wasm,data}
