#!/usr/bin/env bash
# Regenerates the game's music (assets/audio/music) and sound effects
# (assets/audio/sfx) from code, then re-measures their levels into
# tools/audio/LEVELS.md. Installs sox first if it is missing.
#   scripts/gen-audio.sh           regenerate
#   scripts/gen-audio.sh --check   regenerate into a temporary folder and
#                                  compare bytes with the committed files
# The loose files directly in assets/audio/ are not ours: tests use them.
set -euo pipefail
cd "$(dirname "$0")/.."

# libsox-fmt-base carries sox's Ogg Vorbis writer.
packages=(sox libsox-fmt-base python3)
source scripts/lib/packages.sh
install_missing "${packages[@]}"

case "${1:-}" in
  --check) exec tools/audio/check_deterministic.sh ;;
  "") ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

python=${PYTHON:-/usr/bin/python3}
# Build aside and swap in whole, so a renamed or dropped clip leaves no stale file behind.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$python" tools/audio/generate.py "$tmp"
for sub in music sfx; do
  rm -rf "assets/audio/$sub"
  mv "$tmp/$sub" "assets/audio/$sub"
done
"$python" tools/audio/measure_levels.py assets/audio >tools/audio/LEVELS.md
echo "Levels written to tools/audio/LEVELS.md"
