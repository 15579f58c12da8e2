#!/usr/bin/env bash
# Regenerates every generated picture into assets/art/ (units/, pickups/,
# projectiles/, fx/, field/, hazards/, ui/; the loose files in assets/art/ are
# hand-made and left alone), then the unit animation controllers of
# assets/anim/units/ that play those frames. Installs Debian's Pillow and DejaVu fonts
# first if missing: the committed PNGs are byte-identical only with those.
# Pass --check to compare a fresh run with the committed pictures instead.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(python3-pil fonts-dejavu-core)
source scripts/lib/packages.sh
install_missing "${packages[@]}"

# Debian's interpreter, where python3-pil lives (not a pyenv or venv one).
/usr/bin/python3 -B tools/art/generate.py "$@"
exec /usr/bin/python3 -B tools/art/animators.py "$@"
