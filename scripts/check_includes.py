#!/usr/bin/env python3
"""Checks the #include lines against the engine's module order.

    python3 scripts/check_includes.py [ROOT]

Fails (status 1, one line per fault) when an engine module includes one on
its own level or above, when the engine includes game code, or when a file
outside a module includes one of the module's detail/ headers. ROOT is the
project folder (default: the one whose scripts/ holds this file).
"""
import pathlib
import re
import sys

# Bottom to top. A module may include itself and modules on lower levels
# only; modules on one level know nothing of each other. docs/architecture.md
# draws the same order.
MODULE_LEVELS = {
    "core": 1,
    "data": 2,
    "input": 3,
    "audio": 3,
    "physics": 3,
    "navigation": 4,
    "render": 5,
    "ui": 6,
    "animation": 7,
    "presentation": 8,
}

# Where includes are read: the sources, and the code built on them (for the
# detail/ rule).
SCANNED_DIRS = ("src", "tests", "bench", "fuzz", "play")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def includes(path):
    """(line number, included path) for each #include line of a file."""
    with open(path, encoding="utf-8", errors="replace") as lines:
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def module_of(relative):
    """The engine module of a path relative to src/ or tests/ ("" for a file
    of engine/ itself, outside any module), or None outside engine/."""
    parts = pathlib.PurePosixPath(relative).parts
    if len(parts) < 2 or parts[0] != "engine":
        return None
    return parts[1] if len(parts) > 2 else ""


def is_detail(included):
    parts = pathlib.PurePosixPath(included).parts
    return len(parts) > 3 and parts[0] == "engine" and parts[2] == "detail"


def is_game_header(included, src):
    """A header of the game: anything under src/ outside src/engine/."""
    first = pathlib.PurePosixPath(included).parts[0]
    return first != "engine" and (src / first).exists()


def engine_faults(including, included, src):
    """Faults of one include line of an engine file, as messages."""
    if is_game_header(included, src):
        return [f"engine may not include game code ({included})"]
    target = module_of(included)
    if target is None or target == including:
        return []
    if target not in MODULE_LEVELS:
        return [f"{included} is in no module of the order"]
    if MODULE_LEVELS[target] >= MODULE_LEVELS[including]:
        return [f"engine/{including} may not include engine/{target}"]
    return []


def detail_faults(file_module, included):
    """A detail/ header belongs to its module (and that module's tests)."""
    if not is_detail(included):
        return []
    owner = module_of(included)
    if owner == file_module:
        return []
    return [f"only engine/{owner} may include {included}"]


def check(root):
    """Every fault of the tree under `root`, one message each."""
    root = pathlib.Path(root)
    src = root / "src"
    faults = []
    for area in SCANNED_DIRS:
        base = root / area
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(base).as_posix()
            # tests/engine/<module>/ counts as its module for the detail/ rule only.
            file_module = module_of(relative) if area in ("src", "tests") else None
            in_engine = area == "src" and file_module is not None
            shown = path.relative_to(root).as_posix()
            if in_engine and file_module not in MODULE_LEVELS:
                faults.append(f"{shown}:1: engine/{file_module} is no module of the order" if file_module
                              else f"{shown}:1: an engine file belongs in a module folder")
                continue
            for number, included in includes(path):
                found = detail_faults(file_module, included)
                if in_engine:
                    found += engine_faults(file_module, included, src)
                faults += [f"{shown}:{number}: {message}" for message in found]
    return faults


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
