#!/usr/bin/env bash
# Finishes the page after the link: scripts/web-page-finish.sh BUILD_DIR
# WEB_DIR ICONS_DIR STRINGS_DIR. Writes the sizes of the files the loading bar
# counts (the first package's and the later one's), the page's own words (the
# "web." keys of each string table) and the build's version into the page,
# adds the service worker, the manifest
# and its icons (the art's app icons), then puts a gzip copy beside each
# text or packed file, which the servers (scripts/web-serve.sh, the phone
# test) send to a browser that takes gzip.
set -euo pipefail
cd "$1"
size() { stat -c %s "$1"; }
sizes="{ 'sugar-tactics.js': $(size sugar-tactics.js), 'sugar-tactics.wasm': $(size sugar-tactics.wasm), 'sugar-tactics.data': $(size sugar-tactics.data) };"
sed -i "s|{ 'sugar-tactics.js': 0, 'sugar-tactics.wasm': 0, 'sugar-tactics.data': 0 }; // page sizes|$sizes|" sugar-tactics.html
later="{ 'sugar-tactics-later.js': $(size sugar-tactics-later.js), 'sugar-tactics-later.data': $(size sugar-tactics-later.data) };"
sed -i "s|{ 'sugar-tactics-later.js': 0, 'sugar-tactics-later.data': 0 }; // later sizes|$later|" sugar-tactics.html
for placed in "'sugar-tactics.data': [1-9]" "'sugar-tactics-later.data': [1-9]"; do
  grep -q "$placed" sugar-tactics.html || { echo "web-page-finish: the page has no place for its sizes" >&2; exit 1; }
done
python3 - "$4" sugar-tactics.html <<'PY'
import json, pathlib, sys
words = {table.stem: {key: text for key, text in json.loads(table.read_text(encoding="utf-8")).items()
                      if key.startswith("web.")}
         for table in sorted(pathlib.Path(sys.argv[1]).glob("*.json"))}
page = pathlib.Path(sys.argv[2])
marker = "var pageWords = {}; // page words"
text = page.read_text(encoding="utf-8")
if marker not in text:
    sys.exit("web-page-finish: the page has no place for its words")
page.write_text(text.replace(marker, "var pageWords = " + json.dumps(words, ensure_ascii=False) + ";"), encoding="utf-8")
PY
# The build's version names the offline cache of the page and its worker.
version=$(cat sugar-tactics.js sugar-tactics.wasm sugar-tactics.data sugar-tactics-later.js sugar-tactics-later.data |
  sha256sum | cut -c1-16)
sed -i "s|@PAGE_VERSION@|$version|" sugar-tactics.html
sed "s|@PAGE_VERSION@|$version|" "$2/service-worker.js" > service-worker.js
cp "$2/manifest.webmanifest" manifest.webmanifest
mkdir -p icons
cp "$3"/app_icon_192.png "$3"/app_icon_512.png icons/
gzip -9 -k -f -n sugar-tactics.html sugar-tactics.js sugar-tactics.wasm sugar-tactics.data sugar-tactics-later.js \
  sugar-tactics-later.data service-worker.js manifest.webmanifest
