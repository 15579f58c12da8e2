#!/usr/bin/env python3
"""Checks that the docs state facts of this repository.

    python3 scripts/check_docs.py [--binary PATH]

Fails (status 1, one line per fault) when a file or folder that docs/*.md
names does not exist, when a table row of a component names a field it
does not have, when the module table of docs/architecture.md differs
from the order scripts/check_includes.py enforces or from the game's own
(--dump-registry), when the registered types section is not what
scripts/registry_docs.py makes, or when a header of the game's subsystems
includes the JSON library or the loaders' entity_spec.h, which the docs say
none does. PATH is the built game (default: $BUILD_DIR/sugar-tactics).
"""
import argparse
import pathlib
import re
import sys

import check_includes
import registry_docs

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOCS = ROOT / "docs"

# A repository path: one of the top folders, then path characters. Patterns
# (<module>, *, {a,b}, ...) are not paths and are left out.
TOP_FOLDERS = ("src", "tests", "assets", "scripts", "docs", "tools", "play", "bench", "fuzz", "web", "cmake",
               "third_party")
PATH = re.compile(r"(?<![\w./-])((?:%s)/[\w./+-]*)" % "|".join(TOP_FOLDERS))
# src/engine/ headers named from inside src/ ("engine/data/fields.h").
ENGINE_PATH = re.compile(r"(?<![\w./-])(engine/[\w./+-]*\.(?:h|cpp))")
PATTERN_MARKS = ("<", "*", "{", "...")
MODULE_ROW = re.compile(r"^(\d+)\s+([a-z]+)\s{2,}\S")
# A table row of a component's fields.
FIELD_ROW = re.compile(r"^\| `(\w+)` \| (.*)\|$")
# What no header of a subsystem includes (docs/architecture.md, "Declaring fields once").
FORBIDDEN_IN_SUBSYSTEM_HEADERS = re.compile(r'^\s*#\s*include\s*[<"](nlohmann/json\.hpp|engine/data/entity_spec\.h)[>"]')


def named_paths(text):
    """(line number, path) of every repository path a doc names."""
    for number, line in enumerate(text.splitlines(), 1):
        for pattern, prefix in ((PATH, ""), (ENGINE_PATH, "src/")):
            for match in pattern.finditer(line):
                following = line[match.end():match.end() + 1]
                yield number, prefix + match.group(1) + (following if following in "*<{" else "")


def missing_paths(doc, root=ROOT):
    """A fault for each path that `doc` names and `root` does not hold."""
    faults = []
    for number, path in named_paths(doc.read_text(encoding="utf-8")):
        tail = path.rstrip(".,:;")
        if any(mark in path for mark in PATTERN_MARKS):
            continue
        if not (root / tail).exists():
            faults.append(f"{doc.relative_to(root)}:{number}: no such file or folder: {tail}")
    return faults


def documented_modules(text):
    """{module: level} of the table under "## Engine modules"."""
    start = text.find("## Engine modules")
    block = text[start:text.find("```", text.find("```", start) + 3)]
    modules = {}
    for line in block.splitlines():
        match = MODULE_ROW.match(line)
        if match:
            modules[match.group(2)] = int(match.group(1))
    return modules


def module_faults(registry):
    doc = (DOCS / "architecture.md").read_text(encoding="utf-8")
    documented = documented_modules(doc)
    dumped = {m["name"]: m["level"] for m in registry["modules"]}
    faults = []
    if documented != check_includes.MODULE_LEVELS:
        faults.append(f"docs/architecture.md: the module table {documented} differs from "
                      f"scripts/check_includes.py's order {check_includes.MODULE_LEVELS}")
    if dumped != check_includes.MODULE_LEVELS:
        faults.append(f"src/engine/presentation/engine_modules.h: the modules {dumped} differ from "
                      f"scripts/check_includes.py's order {check_includes.MODULE_LEVELS}")
    return faults


def section_faults(registry):
    text = (DOCS / "architecture.md").read_text(encoding="utf-8")
    present = registry_docs.current_section(text)
    if present is None:
        return [f"docs/architecture.md: no registered types section; add the line {registry_docs.BEGIN} "
                f"and {registry_docs.END}, then run {registry_docs.REGENERATE}"]
    if present != registry_docs.section(registry):
        return [f"docs/architecture.md: the registered types differ from --dump-registry; "
                f"run {registry_docs.REGENERATE}"]
    return []


def field_row_faults(doc, registry, root=ROOT):
    """A fault for each name in a table row "| `Type` | ... `field` ... |" of
    `doc` that is no field or operation of that registered type."""
    known = {t["name"]: {f["name"] for f in t["fields"]} | set(t["operations"]) for t in registry["types"]}
    faults = []
    for number, line in enumerate(doc.read_text(encoding="utf-8").splitlines(), 1):
        match = FIELD_ROW.match(line)
        if not match or match.group(1) not in known:
            continue
        for name in re.findall(r"`(\w+)`", match.group(2)):
            if name not in known[match.group(1)]:
                faults.append(f"{doc.relative_to(root)}:{number}: {match.group(1)} has no field or operation {name}")
    return faults


def header_faults():
    faults = []
    for header in sorted((ROOT / "src").glob("*/*.h")):
        if header.parent.name in ("engine", "app"):
            continue
        for number, line in enumerate(header.read_text(encoding="utf-8").splitlines(), 1):
            if FORBIDDEN_IN_SUBSYSTEM_HEADERS.match(line):
                faults.append(f"{header.relative_to(ROOT)}:{number}: a subsystem header includes {line.strip()}")
    return faults


def check(binary):
    registry = registry_docs.dump(binary)
    faults = []
    for doc in sorted(DOCS.glob("*.md")):
        faults += missing_paths(doc) + field_row_faults(doc, registry)
    return faults + module_faults(registry) + section_faults(registry) + header_faults()


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=registry_docs.default_binary())
    args = parser.parse_args(argv[1:])
    faults = check(args.binary)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
