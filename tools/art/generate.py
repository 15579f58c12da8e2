#!/usr/bin/env python3
"""Draw every generated picture of the game.

    generate.py [--out DIR] [--check]

Writes into DIR (default: the repository's assets/art). --check draws into
a temporary folder instead and compares it byte for byte with assets/art:
exit status 1 names every picture that differs, is missing or is stale.
Only the folders below are generated; the loose files in assets/art are
hand-made and never touched.
"""
import sys

sys.dont_write_bytecode = True  # keep the work tree free of __pycache__

import argparse
import os
import tempfile

import draw
import field
import fx
import hazards
import pickups
import hud
import marks
import ui
import units

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "art"))
FAMILIES = (units, pickups, fx, field, hazards, ui, hud, marks)
FOLDERS = ("units", "pickups", "projectiles", "fx", "field", "hazards", "ui")


def pictures():
    """(relative path, image) of every generated picture, in a fixed order."""
    for family in FAMILIES:
        yield from family.build()


def write_all(out):
    paths = []
    for rel, img in pictures():
        assert rel.split("/")[0] in FOLDERS, f"{rel}: outside the generated folders"
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = draw.png_bytes(img)
        # rewrite only changed files so an unchanged picture keeps its mtime
        if not os.path.exists(path) or open(path, "rb").read() != data:
            with open(path, "wb") as f:
                f.write(data)
        paths.append(rel)
    return paths


def generated_files(root):
    found = set()
    for folder in FOLDERS:
        for dirpath, _, names in os.walk(os.path.join(root, folder)):
            for n in names:
                found.add(os.path.relpath(os.path.join(dirpath, n), root).replace(os.sep, "/"))
    return found


def check():
    with tempfile.TemporaryDirectory(prefix="sugar-art-") as tmp:
        made = set(write_all(tmp))
        committed = generated_files(ART)
        bad = []
        for rel in sorted(made):
            mine = os.path.join(ART, rel)
            if not os.path.exists(mine):
                bad.append(f"missing: {rel}")
            elif open(mine, "rb").read() != open(os.path.join(tmp, rel), "rb").read():
                bad.append(f"differs: {rel}")
        bad += [f"stale (no longer generated): {rel}" for rel in sorted(committed - made)]
    for line in bad:
        print(line)
    print(f"{len(made)} pictures checked, {len(bad)} problems")
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    ap.add_argument("--out", default=ART, help="output folder (default: assets/art)")
    ap.add_argument("--check", action="store_true", help="compare a fresh run with assets/art")
    args = ap.parse_args()
    if args.check:
        return check()
    paths = write_all(args.out)
    stale = generated_files(args.out) - set(paths)
    for rel in sorted(stale):
        os.remove(os.path.join(args.out, rel))
        print(f"removed stale {rel}")
    print(f"{len(paths)} pictures in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
