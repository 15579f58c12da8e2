#!/usr/bin/env python3
"""Checks the #include lines against the engine's module order and the
game's subsystem order (cmake/layers.json, which the build reads too).

    python3 scripts/check_includes.py [ROOT]

Fails (status 1, one line per fault) when an engine module includes one on
its own level or above, when the engine includes game code, when a game
subsystem includes one on its own level or above (or the executable), when a
file outside a module includes one of the module's detail/ headers, or when
the sources include a library's headers outside the folders that use it.
ROOT is the project folder (default: the one whose scripts/ holds this file).
"""
import json
import pathlib
import posixpath
import re
import sys

# Where includes are read: the sources, and the code built on them (for the
# detail/ rule). The tests and benchmarks may use any library.
SCANNED_DIRS = ("src", "tests", "bench", "fuzz", "play")
LIBRARY_CHECKED_DIRS = ("src", "play")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# What a comment or a literal starts with; a raw string's delimiter is its group.
LEXEME = re.compile(r'//|/\*|R"([^(\s]*)\(|"|\'')
# Folders of src/ that are neither engine nor a subsystem: the executable.
ABOVE_THE_GAME = ("app",)


class Order:
    """The layers of cmake/layers.json: each folder's level, and for each
    library the starts of its include paths and the folders that use it."""

    def __init__(self, root):
        with open(root / "cmake" / "layers.json", encoding="utf-8") as file:
            layers = json.load(file)
        self.engine = self.levels(layers["engine"])
        self.game = self.levels(layers["game"])
        self.libraries = layers["libraries"]

    @staticmethod
    def levels(layer):
        return {name: level for level, names in enumerate(layer, 1) for name in names}

    def library_of(self, included):
        for name, library in self.libraries.items():
            if any(included.startswith(start) for start in library["includes"]):
                return name, library["users"]
        return None


# The engine's order as {module: level}, for the docs check.
MODULE_LEVELS = Order(pathlib.Path(__file__).resolve().parent.parent).engine


def code_lines(text):
    """The text with its comments blanked (line breaks kept, so that line
    numbers hold) and its string literals left as they are."""
    out = []
    at = 0
    while True:
        match = LEXEME.search(text, at)
        if not match:
            out.append(text[at:])
            return "".join(out)
        out.append(text[at:match.start()])
        token = match.group(0)
        if token == "//":
            end = text.find("\n", match.end())
            end = len(text) if end < 0 else end
        elif token == "/*":
            end = text.find("*/", match.end())
            end = len(text) if end < 0 else end + 2
        else:
            end = literal_end(text, match)
            out.append(text[match.start():end])
            at = end
            continue
        out.append(re.sub(r"[^\n]", " ", text[match.start():end]))
        at = end


def literal_end(text, match):
    """Where the string or character literal starting at `match` ends."""
    token = match.group(0)
    if token.startswith("R"):
        end = text.find(")" + match.group(1) + '"', match.end())
        return len(text) if end < 0 else end + len(match.group(1)) + 2
    at = match.end()
    while at < len(text) and text[at] not in (token, "\n"):
        at += 2 if text[at] == "\\" else 1
    return min(at + 1, len(text))


def includes(path):
    """(line number, bracket, included path) for each #include line of a file."""
    text = code_lines(path.read_text(encoding="utf-8", errors="replace"))
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1), match.group(2)


def resolved(included, bracket, folder, base):
    """The include as written from the area's root (src/, tests/, ...): a
    quoted include is first looked for beside the including file, as the
    compiler does."""
    if bracket != '"':
        return included
    relative = folder.relative_to(base).as_posix()
    if included.startswith(("./", "../")) or (folder / included).is_file():
        return posixpath.normpath(posixpath.join(relative, included))
    return included


def module_of(relative):
    """The engine module of a path relative to src/ or tests/ ("" for a file
    of engine/ itself, outside any module), or None outside engine/."""
    parts = pathlib.PurePosixPath(relative).parts
    if len(parts) < 2 or parts[0] != "engine":
        return None
    return parts[1] if len(parts) > 2 else ""


def subsystem_of(relative):
    """The first folder of a path under src/ outside engine/, or None for a
    file at the top of src/ or in the engine."""
    parts = pathlib.PurePosixPath(relative).parts
    if len(parts) < 2 or parts[0] == "engine":
        return None
    return parts[0]


def is_detail(included):
    parts = pathlib.PurePosixPath(included).parts
    return len(parts) > 3 and parts[0] == "engine" and parts[2] == "detail"


def is_game_header(included, src):
    """A header of the game: anything under src/ outside src/engine/."""
    first = pathlib.PurePosixPath(included).parts[0]
    return first not in ("engine", "..") and (src / first).exists()


def engine_faults(including, included, src, order):
    """Faults of one include line of an engine file, as messages."""
    if is_game_header(included, src):
        return [f"engine may not include game code ({included})"]
    target = module_of(included)
    if target is None or target == including:
        return []
    if target not in order.engine:
        return [f"{included} is in no module of the order"]
    if order.engine[target] >= order.engine[including]:
        return [f"engine/{including} may not include engine/{target}"]
    return []


def game_faults(including, included, src, order):
    """Faults of one include line of a subsystem's file, as messages."""
    if not is_game_header(included, src):
        return []
    target = subsystem_of(included)
    if target == including:
        return []
    if target is None or target in ABOVE_THE_GAME:
        return [f"{including} may not include {included}, which is above the subsystems"]
    if target not in order.game:
        return [f"{included} is in no subsystem of the order"]
    if order.game[target] >= order.game[including]:
        return [f"{including} may not include {target}"]
    return []


def detail_faults(file_module, included):
    """A detail/ header belongs to its module (and that module's tests)."""
    if not is_detail(included):
        return []
    owner = module_of(included)
    if owner == file_module:
        return []
    return [f"only engine/{owner} may include {included}"]


def library_faults(relative, included, order):
    """A library's headers belong to the folders that use it."""
    found = order.library_of(included)
    if found is None:
        return []
    name, users = found
    if any(relative.startswith(user + "/") for user in users):
        return []
    return [f"only {', '.join(users)} may include <{included}> ({name})"]


def placement_fault(relative, order):
    """A file of src/ in a folder that no order holds, or None."""
    module = module_of(relative)
    if module is not None and module not in order.engine:
        return f"engine/{module} is no module of the order" if module else "an engine file belongs in a module folder"
    subsystem = subsystem_of(relative)
    if subsystem is not None and subsystem not in order.game and subsystem not in ABOVE_THE_GAME:
        return f"{subsystem} is no subsystem of the order"
    return None


def file_faults(root, area, path, order):
    """Every fault of one source file, as "file:line: message"."""
    base = root / area
    src = root / "src"
    relative = path.relative_to(base).as_posix()
    shown = path.relative_to(root).as_posix()
    if area == "src" and (misplaced := placement_fault(relative, order)):
        return [f"{shown}:1: {misplaced}"]
    # tests/engine/<module>/ counts as its module for the detail/ rule only.
    file_module = module_of(relative) if area in ("src", "tests") else None
    subsystem = subsystem_of(relative) if area == "src" else None
    faults = []
    for number, bracket, written in includes(path):
        included = resolved(written, bracket, path.parent, base)
        found = detail_faults(file_module, included)
        if area == "src" and file_module is not None:
            found += engine_faults(file_module, included, src, order)
        if subsystem in order.game:
            found += game_faults(subsystem, included, src, order)
        if area in LIBRARY_CHECKED_DIRS:
            found += library_faults(relative if area == "src" else f"{area}/{relative}", included, order)
        faults += [f"{shown}:{number}: {message}" for message in found]
    return faults


def check(root):
    """Every fault of the tree under `root`, one message each."""
    root = pathlib.Path(root)
    order = Order(root)
    faults = []
    for area in SCANNED_DIRS:
        base = root / area
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                faults += file_faults(root, area, path, order)
    return faults


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
