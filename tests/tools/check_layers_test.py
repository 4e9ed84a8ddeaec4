#!/usr/bin/env python3
"""The floor-plan check on small source trees: what it must refuse, and what it must let be."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check-layers")


class CheckLayersTest(unittest.TestCase):
    def run_on(self, files, folders=()):
        with tempfile.TemporaryDirectory() as src:
            for folder in folders:
                os.makedirs(os.path.join(src, folder), exist_ok=True)
            for path, text in files.items():
                full = os.path.join(src, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w") as f:
                    f.write(text)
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

    def test_downward_one_way_sideways_same_folder_and_comments_pass(self):
        code, out = self.run_on({
            "app/main.cpp": '#include "scenes/Game.h"\n#include "engine/core/Log.h"\n',
            "shop/PopupShop.h": '#include "ui/PopupBase.h"\n',
            "ui/Hud.cpp": '#include "ui/Hud.h"\n#include "crosspromo/Strip.h"\n#include "Local.h"\n',
            "engine/render/Backend.cpp": "#include <SDL2/SDL.h>\n",
            "board/Game.cpp": '// #include "ui/Hud.h"\n/*\n#include "flow/Main.h"\n*/\n#include <fmt/format.h>\n',
        }, folders=["sdk", "core"])
        self.assertEqual((code, out), (0, ""))


if __name__ == "__main__":
    unittest.main()
