#!/usr/bin/env bash
# Draws docs/balance_curve.png from the balance tables kept in docs/balance/
# (the `simulate --json` output of the commands in docs/balance.md). Installs
# Debian's Pillow and DejaVu fonts first if missing: the committed picture is
# byte-identical only with those.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(python3-pil fonts-dejavu-core)
source scripts/lib/packages.sh
install_missing "${packages[@]}"

# Debian's interpreter, where python3-pil lives (not a pyenv or venv one).
exec /usr/bin/python3 -B tools/plot/balance_curve.py docs/balance_curve.png \
  "human, plan's collection=docs/balance/human.json" \
  "human, starting collection=docs/balance/human_no_upgrades.json" \
  "balanced bot=docs/balance/balanced.json" \
  "idle=docs/balance/idle.json"
