#!/usr/bin/env bash
# Regenerates the README's pictures with the game's headless screenshot mode:
# docs/home_menu.png and docs/collection.png from the progress of
# scripts/screenshot-prefs.json (three levels won, four heroes bought), the
# home menu again in Spanish (docs/home_menu_es.png),
# docs/screenshot.png from frame 900 of a scripted Level1 battle with a fresh
# store (seed 4). Sets up and builds the game first when it is missing
# (scripts/setup.sh), else brings the executable up to date.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
if [ -x "$build_dir/sugar-tactics" ]; then
  cmake --build "$build_dir" --target sugar-tactics -j "${JOBS:-$(nproc)}"
else
  ./scripts/setup.sh
fi
game="$build_dir/sugar-tactics"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A menu scene from the screenshots' progress (a copy: the game writes to its
# store), in English or the language given third.
menu_shot() {
  cp scripts/screenshot-prefs.json "$tmp/prefs.json"
  "$game" --headless --scene "$1" --seed 4 --prefs "$tmp/prefs.json" --frames 30 --language "${3:-en}" \
    --screenshot "docs/$2.png"
  echo "wrote docs/$2.png"
}

menu_shot HomeMenu home_menu
menu_shot HomeMenu home_menu_es es
menu_shot ChooseHeroes collection
"$game" --headless --scene Level1 --seed 4 --prefs "$tmp/fresh.json" --input tests/data/robustness/player.jsonl \
  --at-frame 900 --frames 901 --screenshot docs/screenshot.png
echo "wrote docs/screenshot.png"
