#!/usr/bin/env python3
"""Cases of the string tables' check, each on a small tree of its own.

    python3 scripts/check_strings_test.py
"""
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_strings  # noqa: E402

BASE_EN = {"number.decimal": ".", "language.en": "English", "language.es": "Español", "menu.play": "Play"}
BASE_ES = {"number.decimal": ",", "language.en": "English", "language.es": "Español", "menu.play": "Jugar"}


def scene(components):
    return {"entities": [{"name": "Button", "components": components}]}


# (what the case shows, English table, Spanish table, {file: JSON}, {source: text}, the faults expected)
CASES = [
    ("a scene naming a key both tables have", BASE_EN, BASE_ES,
     {"scenes/Menu.json": scene({"UIText": {"text": "@menu.play"}})}, {}, []),
    ("texts without letters stay as written", BASE_EN, BASE_ES,
     {"templates/Points.json": scene({"Text": {"text": "+10"}, "UIText": {"text": "1:45"}})}, {}, []),
    ("the tutorial manager's field of the name is a path", BASE_EN, BASE_ES,
     {"scenes/Tutorial.json": scene({"TutorialManager": {"m_ExplanationText": "Panel/Explanation"}})}, {}, []),
    ("a scene's text written out", BASE_EN, BASE_ES,
     {"scenes/Menu.json": scene({"UIText": {"text": "Play"}})}, {},
     ['assets/scenes/Menu.json:/entities/0/components/UIText/text: "Play" is written out; '
      'name a key of the string tables ("@...")']),
    ("a tutorial step's explanation written out", BASE_EN, BASE_ES,
     {"scenes/Tutorial.json": scene({"Tutorial_Select": {"m_ExplanationText": "Tap your hero"}})}, {},
     ['assets/scenes/Tutorial.json:/entities/0/components/Tutorial_Select/m_ExplanationText: "Tap your hero" '
      'is written out; name a key of the string tables ("@...")']),
    ("a hero's name written out", BASE_EN, BASE_ES,
     {"data/heroes/Hero0.json": {"type": "HeroData", "heroName": "Candy Knight"}}, {},
     ['assets/data/heroes/Hero0.json:/heroName: "Candy Knight" is written out; '
      'name a key of the string tables ("@...")']),
    ("a scene's key missing from both tables", BASE_EN, BASE_ES,
     {"scenes/Menu.json": scene({"UIText": {"text": "@menu.quit"}})}, {},
     ['assets/scenes/Menu.json:/entities/0/components/UIText/text: the key "menu.quit" is missing from '
      'en.json, es.json']),
    ("a key of the code missing from one table", {**BASE_EN, "card.buy": "Buy"}, BASE_ES, {},
     {"src/progress/card.cpp": 'void buy() {\n    show("@card.buy");  // "@comment.only" is no use\n}\n'},
     ['src/progress/card.cpp:2: the key "card.buy" is missing from es.json',
      'assets/strings: "card.buy" is in en.json but not in es.json']),
    ("a word of the loading page missing", BASE_EN, BASE_ES, {},
     {"web/shell.html": "<script>\n  status.textContent = say('web.loading', { percent: 5 });\n</script>\n"},
     ['web/shell.html:2: the key "web.loading" is missing from en.json, es.json']),
    ("a key the engine reads by name missing", {k: v for k, v in BASE_EN.items() if k != "number.decimal"},
     {k: v for k, v in BASE_ES.items() if k != "number.decimal"}, {}, {},
     ['the engine: the key "number.decimal" is missing from en.json, es.json']),
    ("a language without its name", {k: v for k, v in BASE_EN.items() if k != "language.es"},
     {k: v for k, v in BASE_ES.items() if k != "language.es"}, {}, {},
     ['the language setting: the key "language.es" is missing from en.json, es.json']),
    ("a key only in the Spanish table", BASE_EN, {**BASE_ES, "menu.extra": "Más"}, {}, {},
     ['assets/strings: "menu.extra" is in es.json but not in en.json']),
    ("placeholders that differ", {**BASE_EN, "card.level": "Level {level}"}, {**BASE_ES, "card.level": "Nivel {nivel}"},
     {}, {}, ["assets/strings: \"card.level\" has other placeholders in each table: en ['level']; es ['nivel']"]),
    ("plural forms with the same placeholders", {**BASE_EN, "coins": {"one": "{count} coin", "other": "{count} coins"}},
     {**BASE_ES, "coins": {"one": "{count} moneda", "other": "{count} monedas"}}, {}, {}, []),
    ("the file format's version is no key", {**BASE_EN, "format": 1}, BASE_ES, {}, {}, []),
]


def make_tree(root, en, es, files, sources):
    strings = root / "assets" / "strings"
    strings.mkdir(parents=True)
    (strings / "en.json").write_text(json.dumps(en, ensure_ascii=False), encoding="utf-8")
    (strings / "es.json").write_text(json.dumps(es, ensure_ascii=False), encoding="utf-8")
    for relative, content in files.items():
        path = root / "assets" / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(json.dumps(content, ensure_ascii=False), encoding="utf-8")
    for relative, text in sources.items():
        path = root / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


class StringsCheck(unittest.TestCase):
    def test_each_case_finds_exactly_its_faults(self):
        for what, en, es, files, sources, expected in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                make_tree(root, en, es, files, sources)
                self.assertEqual(check_strings.check(root), expected)

    def test_the_command_fails_on_a_fault_and_passes_without(self):
        script = pathlib.Path(check_strings.__file__)
        for text, status in (("@menu.play", 0), ("Play", 1)):
            with self.subTest(text), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                make_tree(root, BASE_EN, BASE_ES, {"scenes/Menu.json": scene({"UIText": {"text": text}})}, {})
                run = subprocess.run([sys.executable, str(script), str(root)], capture_output=True, text=True)
                self.assertEqual(run.returncode, status, run.stdout)

    def test_the_games_own_tables_pass(self):
        self.assertEqual(check_strings.check(pathlib.Path(check_strings.__file__).resolve().parent.parent), [])


if __name__ == "__main__":
    unittest.main()
