#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need (only those missing;
# Xvfb, xdotool and Pillow for the window playthrough of tests/e2e/, NumPy for
# the colour-vision test), then
# configures and builds into ${BUILD_DIR:-build}. Extra CMake options may be
# passed in CMAKE_ARGS.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
          libbox2d-dev librecast-dev nlohmann-json3-dev libcli11-dev libfmt-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core python3
          xvfb xdotool python3-pil python3-numpy)
source scripts/lib/packages.sh
install_missing "${packages[@]}"

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja ${CMAKE_ARGS:-}
cmake --build "$build_dir" -j "$(nproc)"
