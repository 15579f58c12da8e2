#!/usr/bin/env python3
"""Cases of the include check, each on a small tree of its own.

    python3 scripts/check_includes_test.py
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_includes  # noqa: E402

# (what the case shows, the including file, its include line, the faults expected)
CASES = [
    ("a module includes a lower one", "src/engine/render/camera.cpp", '#include "engine/core/world.h"', []),
    ("a module includes itself", "src/engine/physics/collider.cpp", '#include "engine/physics/collider.h"', []),
    ("the top includes the bottom", "src/engine/presentation/p.cpp", '#include "engine/core/log.h"', []),
    ("a library header", "src/engine/core/log.cpp", "#include <fmt/format.h>", []),
    ("game code includes the engine", "src/units/health.cpp", '#include "engine/ui/canvas.h"', []),
    ("a module includes its own detail header", "src/engine/physics/physics_system.h",
     '#include "engine/physics/detail/physics_box2d.h"', []),
    ("a module's tests include its detail header", "tests/engine/physics/contacts_test.cpp",
     '#include "engine/physics/detail/physics_box2d.h"', []),
    ("an include written with spaces after the hash", "src/engine/ui/canvas.cpp",
     '#  include "engine/ui/ui_element.h"', []),
    ("a commented-out include", "src/engine/core/world.cpp", '// #include "engine/data/registry.h"', []),
    ("a module includes a higher one", "src/engine/core/world.cpp", '#include "engine/data/registry.h"',
     ["src/engine/core/world.cpp:1: engine/core may not include engine/data"]),
    ("a module includes one on its own level", "src/engine/physics/body.cpp", '#include "engine/audio/audio_source.h"',
     ["src/engine/physics/body.cpp:1: engine/physics may not include engine/audio"]),
    ("the bottom includes the top", "src/engine/render/camera.cpp", '#include "engine/presentation/presentation.h"',
     ["src/engine/render/camera.cpp:1: engine/render may not include engine/presentation"]),
    ("the engine includes a game subsystem", "src/engine/navigation/nav_system.cpp", '#include "units/health.h"',
     ["src/engine/navigation/nav_system.cpp:1: engine may not include game code (units/health.h)"]),
    ("the engine includes the executable", "src/engine/data/report.cpp", '#include "app/options.h"',
     ["src/engine/data/report.cpp:1: engine may not include game code (app/options.h)"]),
    ("the engine includes the game's registration", "src/engine/data/registry.cpp", '#include "game_registry.h"',
     ["src/engine/data/registry.cpp:1: engine may not include game code (game_registry.h)"]),
    ("game code includes a detail header", "src/units/health.cpp", '#include "engine/core/detail/routine_state.h"',
     ["src/units/health.cpp:1: only engine/core may include engine/core/detail/routine_state.h"]),
    ("another module includes a detail header", "src/engine/navigation/nav_system.cpp",
     '#include "engine/physics/detail/physics_box2d.h"',
     ["src/engine/navigation/nav_system.cpp:1: only engine/physics may include engine/physics/detail/physics_box2d.h"]),
    ("another module's tests include a detail header", "tests/engine/core/world_test.cpp",
     '#include "engine/physics/detail/physics_box2d.h"',
     ["tests/engine/core/world_test.cpp:1: only engine/physics may include engine/physics/detail/physics_box2d.h"]),
    ("a benchmark includes a detail header", "bench/physics_step.cpp", '#include "engine/core/detail/routine_state.h"',
     ["bench/physics_step.cpp:1: only engine/core may include engine/core/detail/routine_state.h"]),
    ("a module missing from the order", "src/engine/scripting/lua.cpp", '#include "engine/core/log.h"',
     ["src/engine/scripting/lua.cpp:1: engine/scripting is no module of the order"]),
    ("an engine file outside any module", "src/engine/engine.h", '#include "engine/core/log.h"',
     ["src/engine/engine.h:1: an engine file belongs in a module folder"]),
    ("the engine includes a header of no module", "src/engine/ui/canvas.cpp", '#include "engine/scripting/lua.h"',
     ["src/engine/ui/canvas.cpp:1: engine/scripting/lua.h is in no module of the order"]),
    ("a relative include of a lower module", "src/engine/render/camera.cpp", '#include "../core/world.h"', []),
    ("a relative include of a higher module", "src/engine/core/world.cpp", '#include "../data/registry.h"',
     ["src/engine/core/world.cpp:1: engine/core may not include engine/data"]),
    ("a relative include of game code", "src/engine/data/report.cpp", '#include "../../units/health.h"',
     ["src/engine/data/report.cpp:1: engine may not include game code (units/health.h)"]),
    ("another module includes a detail header by a relative path", "src/engine/render/camera.cpp",
     '#include "../physics/detail/physics_box2d.h"',
     ["src/engine/render/camera.cpp:1: only engine/physics may include engine/physics/detail/physics_box2d.h"]),
    ("an include inside a block comment", "src/engine/core/world.cpp",
     '/* Once:\n#include "engine/data/registry.h"\n*/', []),
    ("an include after a block comment ends", "src/engine/core/world.cpp",
     '/* data sits above */\n#include "engine/data/registry.h"',
     ["src/engine/core/world.cpp:2: engine/core may not include engine/data"]),
    ("a comment opener inside a string", "src/engine/core/world.cpp",
     'const char* glob = "assets/*.json";\n#include "engine/data/registry.h"',
     ["src/engine/core/world.cpp:2: engine/core may not include engine/data"]),
    ("Box2D in physics", "src/engine/physics/body.cpp", "#include <box2d/b2_body.h>", []),
    ("Box2D in game code", "src/units/health.cpp", "#include <box2d/b2_body.h>",
     ["src/units/health.cpp:1: only engine/physics may include <box2d/b2_body.h> (Box2D)"]),
    ("Detour in navigation", "src/engine/navigation/path_agent.cpp", "#include <DetourCrowd.h>", []),
    ("Detour in physics", "src/engine/physics/body.cpp", "#include <recastnavigation/DetourCrowd.h>",
     ["src/engine/physics/body.cpp:1: only engine/navigation may include <recastnavigation/DetourCrowd.h> "
      "(Recast/Detour)"]),
    ("SDL in the executable", "src/app/application.cpp", "#include <SDL.h>", []),
    ("SDL in ui", "src/engine/ui/canvas.cpp", "#include <SDL_ttf.h>",
     ["src/engine/ui/canvas.cpp:1: only engine/audio, engine/render, engine/presentation, app may include "
      "<SDL_ttf.h> (SDL)"]),
    ("SDL in the scripted players", "play/bots.cpp", '#include "SDL.h"',
     ["play/bots.cpp:1: only engine/audio, engine/render, engine/presentation, app may include <SDL.h> (SDL)"]),
    ("a library in an engine test", "tests/engine/physics/contacts_test.cpp", "#include <box2d/b2_world.h>", []),
    ("a subsystem includes a lower one", "src/battle/respawn.cpp", '#include "units/health.h"', []),
    ("a subsystem includes itself", "src/units/hero_unit.cpp", '#include "units/health.h"', []),
    ("a subsystem includes a higher one", "src/units/hero_unit.cpp", '#include "battle/battle_manager.h"',
     ["src/units/hero_unit.cpp:1: units may not include battle"]),
    ("a subsystem includes a higher one by a relative path", "src/units/hero_unit.cpp",
     '#include "../battle/battle_manager.h"', ["src/units/hero_unit.cpp:1: units may not include battle"]),
    ("a subsystem includes one on its own level", "src/units/health.cpp", '#include "objectives/sugar_manager.h"',
     ["src/units/health.cpp:1: units may not include objectives"]),
    ("a subsystem includes the executable", "src/units/health.cpp", '#include "app/options.h"',
     ["src/units/health.cpp:1: units may not include app/options.h, which is above the subsystems"]),
    ("a subsystem includes the game's registration", "src/battle/respawn.cpp", '#include "game_registry.h"',
     ["src/battle/respawn.cpp:1: battle may not include game_registry.h, which is above the subsystems"]),
    ("the executable includes a subsystem", "src/app/application.cpp", '#include "battle/battle_manager.h"', []),
    ("a subsystem missing from the order", "src/scripting/lua.cpp", '#include "units/health.h"',
     ["src/scripting/lua.cpp:1: scripting is no subsystem of the order"]),
]


PROJECT = pathlib.Path(check_includes.__file__).resolve().parent.parent
GAME_HEADERS = ("src/units/health.h", "src/battle/battle_manager.h", "src/objectives/sugar_manager.h",
                "src/app/options.h", "src/game_registry.h")


def make_tree(root, files):
    """A project folder with the project's order, a few game subsystems, the
    executable, the game's registration and the given files."""
    game = {name: "#pragma once\n" for name in GAME_HEADERS}
    layers = {"cmake/layers.json": (PROJECT / "cmake" / "layers.json").read_text()}
    for relative, text in {**layers, **game, **files}.items():
        path = root / relative
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


class IncludeCheck(unittest.TestCase):
    def test_each_case_finds_exactly_its_faults(self):
        for what, file, line, expected in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                make_tree(root, {file: line + "\n"})
                self.assertEqual(check_includes.check(root), expected)

    def test_every_fault_of_a_file_is_told_with_its_line(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            make_tree(root, {"src/engine/data/scene.cpp": '#include "engine/data/assets.h"\n'
                                                          '#include "engine/render/camera.h"\n'
                                                          "\n"
                                                          '#include "units/health.h"\n'})
            self.assertEqual(check_includes.check(root), [
                "src/engine/data/scene.cpp:2: engine/data may not include engine/render",
                "src/engine/data/scene.cpp:4: engine may not include game code (units/health.h)",
            ])

    def test_the_command_fails_on_a_fault_and_passes_without(self):
        script = pathlib.Path(check_includes.__file__)
        for line, status in (('#include "engine/core/log.h"', 0), ('#include "engine/ui/canvas.h"', 1)):
            with self.subTest(line), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                make_tree(root, {"src/engine/render/text.cpp": line + "\n"})
                run = subprocess.run([sys.executable, str(script), str(root)], capture_output=True, text=True)
                self.assertEqual(run.returncode, status, run.stdout)
                self.assertEqual(run.stdout.count("\n"), status)


if __name__ == "__main__":
    unittest.main()
