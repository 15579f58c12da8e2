#!/usr/bin/env python3
"""Writes the registered types section of docs/architecture.md from the game's
own registry (sugar-tactics --dump-registry), or checks that it is current.

    python3 scripts/registry_docs.py [--check] [--binary PATH]

PATH is the built game (default: $BUILD_DIR/sugar-tactics, BUILD_DIR=build).
With --check nothing is written: status 1 when the section differs.
"""
import argparse
import json
import os
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOC = ROOT / "docs" / "architecture.md"
BEGIN = "<!-- registered types: made by scripts/registry_docs.py, edit the code instead -->"
END = "<!-- end of the registered types -->"
REGENERATE = "python3 scripts/registry_docs.py"


def default_binary():
    return ROOT / os.environ.get("BUILD_DIR", "build") / "sugar-tactics"


def dump(binary):
    """The game's --dump-registry output, parsed."""
    out = subprocess.run([str(binary), "--dump-registry"], check=True, capture_output=True, text=True)
    return json.loads(out.stdout)


def type_row(entry):
    fields = ", ".join(f"`{f['name']}` {f['type']}" for f in entry["fields"])
    operations = ", ".join(f"`{name}`" for name in entry["operations"])
    return f"| `{entry['name']}` | {entry['kind']} | {fields} | {operations} |"


def section(registry):
    """The generated section, markers included."""
    systems = ", ".join(f"`{name}`" for name in registry["systems"])
    lines = [BEGIN,
             "Every component, data asset and state mark the game registers, with its",
             "fields and operations as a scene file names them; the engine systems of a",
             f"new World, in the order they hear each hook: {systems}.",
             "",
             "| type | kind | fields | operations |",
             "|---|---|---|---|"]
    lines += [type_row(entry) for entry in registry["types"]]
    lines.append(END)
    return "\n".join(lines)


def current_section(text):
    """The section as the doc has it now, or None without its markers."""
    start, end = text.find(BEGIN), text.find(END)
    if start < 0 or end < start:
        return None
    return text[start:end + len(END)]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--binary", default=default_binary())
    args = parser.parse_args(argv[1:])
    text = DOC.read_text(encoding="utf-8")
    made = section(dump(args.binary))
    present = current_section(text)
    if present is None:
        print(f"{DOC.relative_to(ROOT)}: no registered types section ({BEGIN})")
        return 1
    if args.check:
        if present != made:
            print(f"{DOC.relative_to(ROOT)}: the registered types differ from --dump-registry; run {REGENERATE}")
            return 1
        return 0
    DOC.write_text(text.replace(present, made), encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
