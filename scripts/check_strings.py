#!/usr/bin/env python3
"""Checks the string tables against the texts the game shows.

    python3 scripts/check_strings.py [ROOT]

Fails (status 1, one line per fault) on a key that a scene, template, data
file, the code or the browser build's page names ("@menu.play",
say('web.loading')) and a table lacks, on a key that one
table has and another not, on a text of one key whose placeholders differ
between tables, and on a player-visible text of a scene, template or data
file that is written out instead of naming a key. A text without letters
("0", "+10", "1:45", "♥") reads the same in every language and may stay as
it is. ROOT is the project folder (default: the one whose scripts/ holds
this file).
"""
import json
import pathlib
import re
import string
import sys

# Fields whose values a player reads: a UI or world text, a hero's name, a
# tutorial step's explanation (the tutorial manager's field of that name is
# the path of the text it writes on).
TEXT_FIELDS = {"text", "heroName", "m_ExplanationText"}
PATH_FIELD_OWNERS = {("TutorialManager", "m_ExplanationText")}
# Keys the engine and the game read by name rather than by "@key".
NAMED_KEYS = ["number.decimal"]
CODE_KEY = re.compile(r'"@([A-Za-z0-9_.]+)"')
CODE_SUFFIXES = {".h", ".cpp"}
# The browser build's loading page looks its words up with say('web.loading', ...).
PAGE_KEY = re.compile(r"""say\(['"]([A-Za-z0-9_.]+)['"]""")
DATA_FOLDERS = ("scenes", "templates", "data")


def tables(root):
    """{language code: {key: text or {form: text}}} of assets/strings/."""
    found = {}
    for path in sorted((root / "assets" / "strings").glob("*.json")):
        table = json.loads(path.read_text(encoding="utf-8"))
        table.pop("format", None)  # the file format's version
        found[path.stem] = table
    return found


def texts_of(node, where, component=None):
    """(where, field, value) of every player-visible text under a JSON node."""
    if isinstance(node, dict):
        for key, value in node.items():
            here = f"{where}/{key}"
            if key in TEXT_FIELDS and isinstance(value, str) and (component, key) not in PATH_FIELD_OWNERS:
                yield here, value
            else:
                owner = key if isinstance(value, dict) and key[:1].isupper() else component
                yield from texts_of(value, here, owner)
    elif isinstance(node, list):
        for index, value in enumerate(node):
            yield from texts_of(value, f"{where}/{index}", component)


def authored_texts(root):
    """(file:pointer, value) of the texts of scenes, templates and data files."""
    assets = root / "assets"
    for folder in DATA_FOLDERS:
        for path in sorted((assets / folder).rglob("*.json")):
            shown = path.relative_to(root).as_posix()
            yield from ((f"{shown}:{where or '/'}", value)
                        for where, value in texts_of(json.loads(path.read_text(encoding="utf-8")), ""))


def code_keys(root):
    """(file:line, key) of every "@key" literal of the sources."""
    src = root / "src"
    for path in sorted(src.rglob("*")):
        if path.suffix not in CODE_SUFFIXES or not path.is_file():
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            code = line.split("//")[0]
            # A key that ends in a dot is a prefix the code completes ("@language." + code).
            for key in (m.group(1) for m in CODE_KEY.finditer(code)):
                if not key.endswith("."):
                    yield f"{path.relative_to(root).as_posix()}:{number}", key


def page_keys(root):
    """(file:line, key) of every word of the browser build's pages."""
    for path in sorted((root / "web").glob("*.html")):
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            for match in PAGE_KEY.finditer(line):
                yield f"{path.relative_to(root).as_posix()}:{number}", match.group(1)


def placeholders(text):
    """The names of a text's fields, of every plural form."""
    forms = text.values() if isinstance(text, dict) else [text]
    return {name for form in forms for _, name, _, _ in string.Formatter().parse(form) if name is not None}


def has_letters(text):
    return any(c.isalpha() for c in text)


def check(root):
    root = pathlib.Path(root)
    found = tables(root)
    if not found:
        return ["assets/strings: no string table"]
    faults = []
    codes = sorted(found)
    used = [(where, value[1:]) for where, value in authored_texts(root) if value.startswith("@")]
    for where, value in authored_texts(root):
        if not value.startswith("@") and has_letters(value):
            faults.append(f'{where}: "{value}" is written out; name a key of the string tables ("@...")')
    used += list(code_keys(root))
    used += list(page_keys(root))
    used += [("the engine", key) for key in NAMED_KEYS]
    used += [("the language setting", f"language.{code}") for code in codes]
    for where, key in used:
        missing = [code for code in codes if key not in found[code]]
        if missing:
            faults.append(f'{where}: the key "{key}" is missing from {", ".join(m + ".json" for m in missing)}')
    every_key = sorted({key for table in found.values() for key in table})
    for key in every_key:
        lacking = [code for code in codes if key not in found[code]]
        if lacking:
            having = [code for code in codes if key in found[code]]
            faults.append(f'assets/strings: "{key}" is in {", ".join(h + ".json" for h in having)} '
                          f'but not in {", ".join(m + ".json" for m in lacking)}')
            continue
        fields = {code: placeholders(found[code][key]) for code in codes}
        if len({frozenset(f) for f in fields.values()}) > 1:
            faults.append(f'assets/strings: "{key}" has other placeholders in each table: '
                          + "; ".join(f"{code} {sorted(f)}" for code, f in fields.items()))
    return list(dict.fromkeys(faults))


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
