#!/usr/bin/env python3
"""Splits the page's assets into what the first screens need and the rest.

    scripts/web_split_assets.py ASSETS FIRST LATER SCENE... [--file PATH...]

FIRST gets every file that is not a picture or a sound (the JSON, the font:
small, and what every load reads), the files given with --file (those the
game's code names, such as the window's icon), and the pictures and sounds
that the named scenes reach: any string of a scene's JSON that names a file of
ASSETS, and of each JSON file named so, on down (templates, data assets,
animations). LATER gets the other pictures and sounds; FIRST/arriving.txt
lists them, which tells the game to wait for them where a scene needs one
(src/engine/data/arriving_files.h). Prints the two shares' sizes.
"""
import argparse
import json
import pathlib
import shutil
import sys

LATER_KINDS = {".png", ".wav", ".ogg"}
LIST_FILE = "arriving.txt"


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings(item)


def reached(root, scene_files):
    """The files of root (relative paths) that the scene files reach."""
    seen = set()
    waiting = list(scene_files)
    while waiting:
        relative = waiting.pop()
        if relative in seen or not (root / relative).is_file():
            continue
        seen.add(relative)
        if relative.endswith(".json"):
            waiting.extend(strings(json.loads((root / relative).read_text(encoding="utf-8"))))
    return seen


def scene_files(root, names):
    listed = {entry["name"]: entry.get("file") for entry in json.loads((root / "build.json").read_text())["scenes"]}
    missing = [name for name in names if not listed.get(name)]
    if missing:
        sys.exit(f"web_split_assets: not scenes with a file in {root / 'build.json'}: {', '.join(missing)}")
    return [listed[name] for name in names]


def place(source, target):
    target.parent.mkdir(parents=True, exist_ok=True)
    shutil.copy2(source, target)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("assets", type=pathlib.Path)
    parser.add_argument("first", type=pathlib.Path)
    parser.add_argument("later", type=pathlib.Path)
    parser.add_argument("scenes", nargs="+")
    parser.add_argument("--file", action="append", default=[])
    args = parser.parse_args()
    root, first, later = args.assets, args.first, args.later
    needed = reached(root, scene_files(root, args.scenes)) | set(args.file)
    for out in (first, later):
        shutil.rmtree(out, ignore_errors=True)
        out.mkdir(parents=True)
    coming, sizes = [], {first: 0, later: 0}
    for path in sorted(p for p in root.rglob("*") if p.is_file()):
        relative = path.relative_to(root).as_posix()
        out = later if path.suffix in LATER_KINDS and relative not in needed else first
        if out is later:
            coming.append(relative)
        place(path, out / relative)
        sizes[out] += path.stat().st_size
    (first / LIST_FILE).write_text("".join(line + "\n" for line in coming), encoding="utf-8")
    print(f"web_split_assets: first {sizes[first]} bytes, later {sizes[later]} bytes in {len(coming)} files")


if __name__ == "__main__":
    main()
