#!/usr/bin/env bash
# Draws docs/colour_vision_deuteranopia.png, _protanopia.png and
# _greyscale.png: a Level3 battle (frame 900, seed 4, a fresh store) as it is
# and as people with red-green colour blindness, or no colour vision, see it
# (tools/colour_vision/simulate.py). Builds the game first when it is out of
# date, and installs Debian's Pillow, NumPy and DejaVu fonts when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(python3-pil python3-numpy fonts-dejavu-core)
source scripts/lib/packages.sh
install_missing "${packages[@]}"

build_dir=${BUILD_DIR:-build}
if [ -x "$build_dir/sugar-tactics" ]; then
  cmake --build "$build_dir" --target sugar-tactics -j "${JOBS:-4}"
else
  ./scripts/setup.sh
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$build_dir/sugar-tactics" --headless --scene Level3 --seed 4 --prefs "$tmp/prefs.json" --frames 900 \
  --screenshot "$tmp/battle.png"
# Debian's interpreter, where python3-pil and python3-numpy live.
/usr/bin/python3 -B tools/colour_vision/simulate.py "$tmp/battle.png" docs
