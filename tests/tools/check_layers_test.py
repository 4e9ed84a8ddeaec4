#!/usr/bin/env python3
"""The floor-plan check on small source trees: what it must refuse, and what it must let be."""
import os
import subprocess
import sys
import tempfile
import types
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-layers")


def load_tool():
    # The tool has no .py name, so it is read and run as a module of its own.
    module = types.ModuleType("check_layers")
    module.__file__ = TOOL
    with open(TOOL) as f:
        exec(compile(f.read(), TOOL, "exec"), module.__dict__)
    return module


class CheckLayersTest(unittest.TestCase):
    @staticmethod
    def write_tree(src, files, folders):
        for folder in folders:
            os.makedirs(os.path.join(src, folder), exist_ok=True)
        for path, text in files.items():
            full = os.path.join(src, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)

    def run_on(self, files, folders=()):
        with tempfile.TemporaryDirectory() as src:
            self.write_tree(src, files, folders)
            done = subprocess.run([sys.executable, TOOL, src], capture_output=True, text=True)
            return done.returncode, done.stdout.replace(src + os.sep, "")

    def test_faults_are_named_by_file_and_line(self):
        cases = [
            ("upward", {"board/Game.cpp": '#include "board/Game.h"\n\n#include "ui/Hud.h"\n'},
             "board/Game.cpp:3: board/ includes ui/Hud.h, a floor above it"),
            ("upward from a sub-folder", {"levels/sheetdata/Sheet.h": '#include "flow/Main.h"\n'},
             "levels/sheetdata/Sheet.h:1: levels/ includes flow/Main.h, a floor above it"),
            ("ui over shop", {"ui/Popups.cpp": '#include "shop/PopupShop.h"\n'},
             "ui/Popups.cpp:1: ui/ includes shop/PopupShop.h; on this floor shop/ includes ui/"),
            ("a library the engine hides", {"data/Store.cpp": "#include <sqlite3.h>\n"},
             "data/Store.cpp:1: data/ includes <sqlite3.h>, which only the engine may use"),
        ]
        for name, files, fault in cases:
            with self.subTest(name):
                code, out = self.run_on(files)
                self.assertEqual(code, 1)
                self.assertIn(fault, out)

    def test_neighbours_including_each_other_are_a_cycle(self):
        code, out = self.run_on({
            "ads/Ads.cpp": '#include "analytics/Log.h"\n',
            "analytics/Log.cpp": '// why\n#include "ads/Ads.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertIn("include cycle between folders: ads -> analytics (", out)
        self.assertIn("ads/Ads.cpp:1", out)
        self.assertIn("analytics/Log.cpp:2", out)

    def test_a_folder_off_the_plan_is_refused(self):
        code, out = self.run_on({"core/Base.h": "#pragma once\n"}, folders=["gadgets"])
        self.assertEqual(code, 1)
        self.assertIn("gadgets: folder is not on the floor plan", out)

    def test_engine_sub_folders_keep_their_own_plan(self):
        cases = [
            ("core under render", {"engine/core/Resources.h": '#pragma once\n#include "engine/render/Sprite.h"\n'},
             "engine/core/Resources.h:2: engine/core/ includes engine/render/Sprite.h, a floor above it"),
            ("render under ui", {"engine/render/DrawList.cpp": '#include "engine/ui/Canvas.h"\n'},
             "engine/render/DrawList.cpp:1: engine/render/ includes engine/ui/Canvas.h, a floor above it"),
            ("ui under the web backends", {"engine/ui/Video.cpp": '#include "engine/web/Fetch.h"\n'},
             "engine/ui/Video.cpp:1: engine/ui/ includes engine/web/Fetch.h, a floor above it"),
            ("the engine under the game", {"engine/ui/Button.cpp": '#include "ui/Hud.h"\n'},
             "engine/ui/Button.cpp:1: engine/ includes ui/Hud.h, a floor above it"),
        ]
        for name, files, fault in cases:
            with self.subTest(name):
                code, out = self.run_on(files)
                self.assertEqual(code, 1)
                self.assertIn(fault, out)

    def test_engine_neighbours_including_each_other_are_a_cycle(self):
        code, out = self.run_on({
            "engine/audio/Clip.cpp": '#include "engine/render/Sprite.h"\n',
            "engine/render/Video.cpp": '#include "engine/audio/Source.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertIn("include cycle between folders: engine/audio -> engine/render "
                      "(engine/audio/Clip.cpp:1); engine/render -> engine/audio (engine/render/Video.cpp:1)", out)

    def test_an_engine_folder_off_its_plan_is_refused(self):
        code, out = self.run_on({"engine/core/Log.h": "#pragma once\n"}, folders=["engine/gadgets"])
        self.assertEqual(code, 1)
        self.assertIn("engine/gadgets: folder is not on the engine's floor plan", out)

    def test_units_of_a_folder_including_each_other_round_a_loop_are_a_knot(self):
        # Pop includes Ctl in its source, Ctl includes Hud in its source, Hud's header includes
        # Pop: a loop through three units, each tie named. Base is only included, Menu only
        # includes: neither belongs to the knot.
        code, out = self.run_on({
            "ui/Base.h": "#pragma once\n",
            "ui/Pop.h": '#pragma once\n#include "ui/Base.h"\n',
            "ui/Pop.cpp": '#include "ui/Pop.h"\n#include "ui/Ctl.h"\n',
            "ui/Ctl.h": "#pragma once\n",
            "ui/Ctl.cpp": '#include "ui/Ctl.h"\n\n#include "ui/Hud.h"\n',
            "ui/Hud.h": '#pragma once\n#include "ui/Pop.h"\n',
            "ui/Menu.cpp": '#include "ui/Pop.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertIn("include knot in ui/ of 3 units (ui/Ctl, ui/Hud, ui/Pop):\n"
                      "  ui/Ctl.cpp:3: ui/Ctl includes ui/Hud.h\n"
                      "  ui/Hud.h:2: ui/Hud includes ui/Pop.h\n"
                      "  ui/Pop.cpp:2: ui/Pop includes ui/Ctl.h\n", out)
        self.assertNotIn("ui/Base,", out)
        self.assertNotIn("Menu", out)

    def test_knots_are_found_in_engine_sub_folders_and_sub_folders_of_a_folder(self):
        cases = [
            ("engine", {"engine/render/Fonts.cpp": '#include "engine/render/Text.h"\n',
                        "engine/render/Text.cpp": '#include "engine/render/Fonts.h"\n',
                        "engine/render/Fonts.h": "", "engine/render/Text.h": ""},
             "include knot in engine/render/ of 2 units (engine/render/Fonts, engine/render/Text):"),
            ("sub-folder", {"sdk/firebase/Config.cpp": '#include "sdk/firebase/Store.h"\n',
                            "sdk/firebase/Store.h": '#include "sdk/firebase/Config.h"\n',
                            "sdk/firebase/Config.h": ""},
             "include knot in sdk/ of 2 units (sdk/firebase/Config, sdk/firebase/Store):"),
        ]
        for name, files, fault in cases:
            with self.subTest(name):
                code, out = self.run_on(files)
                self.assertEqual(code, 1)
                self.assertIn(fault, out)

    def test_a_knot_still_to_cut_passes_until_it_grows(self):
        tool = load_tool()
        tool.KNOTS_TO_CUT = [{"ui/Hud", "ui/Pop"}]
        files = {
            "ui/Hud.h": '#include "ui/Pop.h"\n',
            "ui/Pop.cpp": '#include "ui/Hud.h"\n',
            "ui/Pop.h": "",
        }
        grown = dict(files, **{"ui/Pop.cpp": '#include "ui/Hud.h"\n#include "ui/Ctl.h"\n',
                               "ui/Ctl.cpp": '#include "ui/Pop.h"\n', "ui/Ctl.h": ""})
        for name, tree, knot in [("as listed", files, None), ("grown", grown, "(ui/Ctl, ui/Hud, ui/Pop)")]:
            with self.subTest(name), tempfile.TemporaryDirectory() as src:
                self.write_tree(src, tree, ())
                faults = tool.check(src)
                if knot is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1)
                    self.assertIn(knot, faults[0])

    def test_downward_one_way_sideways_same_folder_and_comments_pass(self):
        code, out = self.run_on({
            "app/main.cpp": '#include "scenes/Game.h"\n#include "engine/core/Log.h"\n',
            "shop/PopupShop.h": '#include "ui/PopupBase.h"\n',
            "ui/Hud.cpp": '#include "ui/Hud.h"\n#include "crosspromo/Strip.h"\n#include "Local.h"\n',
            "engine/render/Backend.cpp": "#include <SDL2/SDL.h>\n",
            "board/Game.cpp": '// #include "ui/Hud.h"\n/*\n#include "flow/Main.h"\n*/\n#include <fmt/format.h>\n',
        }, folders=["sdk", "core"])
        self.assertEqual((code, out), (0, ""))

    def test_the_engine_plan_and_units_without_loops_pass(self):
        code, out = self.run_on({
            # The engine's order, with a one-way tie between neighbours on the middle floor.
            "engine/core/Component.h": "#pragma once\n",
            "engine/core/Component.cpp": '#include "engine/core/Component.h"\n',
            "engine/audio/Source.h": '#include "engine/core/Component.h"\n',
            "engine/render/Video.cpp": '#include "engine/audio/Source.h"\n',
            "engine/render/Fonts.h": "",
            "engine/render/Text.cpp": '#include "engine/render/Fonts.h"\n',
            "engine/render/Backend.cpp": '#include "engine/render/Text.h"\n#include "engine/render/Fonts.h"\n',
            "engine/render/Text.h": "",
            "engine/ui/Canvas.h": '#include "engine/render/Text.h"\n',
            "engine/web/Player.cpp": '#include "engine/ui/Canvas.h"\n#include "engine/net/Http.h"\n',
            "engine/net/Http.h": '#include "engine/core/Component.h"\n',
            "engine/storage/Store.cpp": "#include <sqlite3.h>\n",
            # A source includes its own header; a header that is not there ties no units.
            "ui/Hud.h": '#include "ui/Gone.h"\n',
            "ui/Hud.cpp": '#include "ui/Hud.h"\n',
            "ui/Gone.cpp": '#include "ui/Hud.h"\n',
        }, folders=["engine/web"])
        self.assertEqual((code, out), (0, ""))


if __name__ == "__main__":
    unittest.main()
