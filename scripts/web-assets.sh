#!/usr/bin/env bash
# Makes the browser build's copy of the assets, smaller for a phone's first
# load, from the committed ones: scripts/web-assets.sh ASSETS_DIR OUT_DIR.
# - Sounds: every WAV becomes Ogg Vorbis (oggenc), kept under its own name,
#   so the scenes and templates find it where they name it; the mixer tells
#   a sound's format by its first bytes, not by its name. The music (Ogg
#   already) is encoded again at the lowest quality.
# - Pictures: PNGs quantised to a palette by pngquant where that keeps them
#   close to the drawing (those it cannot keep close stay as they are).
# - The font: cut down by pyftsubset to the characters the assets' texts
#   (the string tables of every language too) and the game's sources hold,
#   and printable ASCII for numbers and names.
# Everything else is copied as it is.
set -euo pipefail
src=$1
out=$2
jobs=${WEB_JOBS:-$(nproc)}
work="$out.partial"
rm -rf "$work"
mkdir -p "$work"
cp -r "$src/." "$work/"

# shellcheck disable=SC2016 # the inner shells expand their own "$1"
find "$work" -name '*.wav' -print0 |
  xargs -0 -r -P "$jobs" -n 1 sh -c 'oggenc --quiet --quality 2 -o "$1.ogg" "$1" && mv "$1.ogg" "$1"' sound
# The music, Ogg already, at the lowest Vorbis quality: a phone's speaker
# hears no difference, and it is a third of the download.
# shellcheck disable=SC2016
find "$work" -name '*.ogg' -print0 |
  xargs -0 -r -P "$jobs" -n 1 sh -c 'oggdec --quiet -o - "$1" | oggenc --quiet --quality 0 -o "$1.low" - && mv "$1.low" "$1"' music

# pngquant ends with 98 (no smaller) or 99 (not close enough) for a file it leaves alone.
# shellcheck disable=SC2016
find "$work" -name '*.png' -print0 |
  xargs -0 -r -P "$jobs" -n 1 sh -c 'pngquant --force --ext .png --skip-if-larger --quality 80-100 --speed 10 -- "$1"
                                    status=$?; [ $status -eq 0 ] || [ $status -eq 98 ] || [ $status -eq 99 ]' picture

root=$(cd "$src/.." && pwd)
for font in "$work"/fonts/*.ttf; do
  python3 - "$src" "$root/src" > "$work/font-text.txt" <<'PY'
import json, pathlib, sys
chars = {chr(c) for c in range(0x20, 0x7f)}
chars.update("áéíóúüñÁÉÍÓÚÜÑ¡¿")  # Spanish's letters and marks, whether the table uses each today or not
def strings(value):
    # Every text of a JSON file as the game reads it (a "\u00f1" is an ñ).
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from strings(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings(item)
for f in pathlib.Path(sys.argv[1]).rglob("*.json"):  # the string tables of every language among them
    chars.update(c for text in strings(json.loads(f.read_text(encoding="utf-8"))) for c in text if c.isprintable())
for pattern in ("*.cpp", "*.h"):
    for f in pathlib.Path(sys.argv[2]).rglob(pattern):
        chars.update(c for c in f.read_text(encoding="utf-8") if c.isprintable())
print("".join(sorted(chars)))
PY
  pyftsubset "$font" --text-file="$work/font-text.txt" --layout-features='*' --output-file="$font.subset"
  mv "$font.subset" "$font"
  rm "$work/font-text.txt"
done

# The installed page's icons are files of their own (web-page-finish.sh); the game never reads them.
rm -f "$work"/art/ui/app_icon_192.png "$work"/art/ui/app_icon_512.png

rm -rf "$out"
mv "$work" "$out"
