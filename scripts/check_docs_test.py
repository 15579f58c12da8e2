#!/usr/bin/env python3
"""Cases of the docs check's reading of paths and of the module table.

    python3 scripts/check_docs_test.py
"""
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_docs  # noqa: E402

# (what the case shows, a line of a doc, the missing paths it must report)
PATH_CASES = [
    ("a file that exists", "see src/units/health.h for the rest", []),
    ("a folder that exists, in backticks", "the tests in `tests/units/`.", []),
    ("a path that ends a sentence", "Read src/units/health.h.", []),
    ("a missing file", "see src/units/mana.h", ["src/units/mana.h"]),
    ("a missing file in parentheses", "(assets/scenes/Level99.json)", ["assets/scenes/Level99.json"]),
    ("an engine header named from src/", "`engine/data/none.h` holds it", ["src/engine/data/none.h"]),
    ("patterns are no paths", "src/<subsystem>/, src/game_registry.*, assets/{a,b}.json, tests/...", []),
    ("a path inside another word is none", "see build/src/units/mana.h or xsrc/a.h", []),
    ("a word that only starts like a folder", "sources/x.h and testsuite/y", []),
]

MODULE_TABLE = """## Engine modules
```
3  physics       colliders
                 more of the same
2  data          fields
1  core          World
```
4  render        outside the block
"""


class PathCases(unittest.TestCase):
    def test_each_line_reports_the_paths_that_are_missing(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "src/units").mkdir(parents=True)
            (root / "src/units/health.h").write_text("")
            (root / "tests/units").mkdir(parents=True)
            (root / "docs").mkdir()
            doc = root / "docs" / "case.md"
            for what, line, missing in PATH_CASES:
                with self.subTest(what):
                    doc.write_text(line + "\n")
                    expected = [f"docs/case.md:1: no such file or folder: {path}" for path in missing]
                    self.assertEqual(check_docs.missing_paths(doc, root), expected)


class ModuleTable(unittest.TestCase):
    def test_only_the_rows_of_the_block_under_the_heading_count(self):
        self.assertEqual(check_docs.documented_modules(MODULE_TABLE), {"physics": 3, "data": 2, "core": 1})


class FieldRows(unittest.TestCase):
    REGISTRY = {"types": [{"name": "Camera", "fields": [{"name": "orthographicSize", "type": "float"}],
                           "operations": ["shake"]}]}
    # (what the case shows, a row, the faults expected)
    CASES = [
        ("a field and an operation", "| `Camera` | `orthographicSize` 5, operation `shake` |", []),
        ("a misspelt field", "| `Camera` | `orthographicSise` 5 |",
         ["docs/case.md:1: Camera has no field or operation orthographicSise"]),
        ("a type the game does not register", "| `Lens` | `focus` |", []),
        ("a row of another table", "| `Camera` follows | the hero |", []),
    ]

    def test_each_name_in_a_row_is_a_field_or_an_operation_of_its_type(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "docs").mkdir()
            doc = root / "docs" / "case.md"
            for what, row, faults in self.CASES:
                with self.subTest(what):
                    doc.write_text(row + "\n")
                    self.assertEqual(check_docs.field_row_faults(doc, self.REGISTRY, root), faults)


if __name__ == "__main__":
    unittest.main()
