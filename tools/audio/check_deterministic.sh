#!/usr/bin/env bash
# Proves the committed audio is what the generator makes, byte for byte:
# generates twice into a temporary folder, compares the two runs (is the
# generator deterministic?), then compares a run with assets/audio/music,
# assets/audio/sfx and tools/audio/LEVELS.md (is what is committed up to date?).
set -euo pipefail
cd "$(dirname "$0")/../.."
python=${PYTHON:-/usr/bin/python3}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$python" tools/audio/generate.py "$tmp/first" >/dev/null
"$python" tools/audio/generate.py "$tmp/second" >/dev/null

status=0
if ! diff -rq "$tmp/first" "$tmp/second"; then
  echo "FAIL: two runs of the generator differ: something in it is not deterministic" >&2
  status=1
fi
for sub in music sfx; do
  if ! diff -rq "$tmp/first/$sub" "assets/audio/$sub"; then
    echo "FAIL: assets/audio/$sub is not what the generator makes: run scripts/gen-audio.sh" >&2
    status=1
  fi
done
"$python" tools/audio/measure_levels.py "$tmp/first" >"$tmp/LEVELS.md"
if ! cmp -s "$tmp/LEVELS.md" tools/audio/LEVELS.md; then
  diff "$tmp/LEVELS.md" tools/audio/LEVELS.md >&2 || true
  echo "FAIL: tools/audio/LEVELS.md is out of date: run scripts/gen-audio.sh" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "OK: audio is deterministic and the committed files match it byte for byte"
exit "$status"
