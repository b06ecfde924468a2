#!/usr/bin/env python3
"""Runs tools/check-layers.py over small made-up source trees."""

import io
import os
import runpy
import tempfile
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "tools", "check-layers.py")
check_layers = types.SimpleNamespace(**runpy.run_path(SCRIPT, run_name="check_layers"))

LAYERS = [["base"], ["mid"], ["left", "right"], ["top"]]


class Tree:
    def __init__(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        self.known = os.path.join(self.root, "known.txt")
        for folder in ("base", "mid", "left", "right", "top"):
            os.makedirs(os.path.join(self.root, "src", folder))

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def run(self):
        out = io.StringIO()
        status = check_layers.check(self.root, self.known, out, LAYERS)
        return status, out.getvalue()

    def violations(self):
        found, errors = check_layers.scan(self.root, LAYERS)
        return [(v.file, v.line, v.target) for v in found], errors


class ScanTest(unittest.TestCase):
    def setUp(self):
        self.tree = Tree()

    def tearDown(self):
        self.tree.dir.cleanup()

    def test_includes_down_and_within_a_folder_pass(self):
        self.tree.write("src/top/a.cpp", '#include "top/a.h"\n#include "left/b.h"\n'
                        '#include "base/c.h"\n#include <QString>\n#include "local.h"\n')
        self.tree.write("src/mid/ui/w.cpp", '#include "mid/m.h"\n#include "base/ui/x.h"\n')
        self.assertEqual(self.tree.violations(), ([], []))

    def test_includes_up_and_between_siblings_are_named_with_their_line(self):
        self.tree.write("src/base/a.h", '#pragma once\n#include "mid/m.h"\n')
        self.tree.write("src/left/b.cpp", '#include "left/b.h"\n\n  #  include "right/r.h"\n')
        self.tree.write("src/mid/m.cpp", '#include "top/t.h"\n')
        found, errors = self.tree.violations()
        self.assertEqual(errors, [])
        self.assertEqual(sorted(found), [("src/base/a.h", 2, "mid/m.h"),
                                         ("src/left/b.cpp", 3, "right/r.h"),
                                         ("src/mid/m.cpp", 1, "top/t.h")])

    def test_ui_subfolders_share_their_folders_layer(self):
        # mid/ui may not reach up to left/ui, and base/ui may not include mid
        self.tree.write("src/mid/ui/panel.cpp", '#include "left/ui/view.h"\n')
        self.tree.write("src/base/ui/kit.h", '#include "mid/state.h"\n')
        found, _ = self.tree.violations()
        self.assertEqual(sorted(found), [("src/base/ui/kit.h", 1, "mid/state.h"),
                                         ("src/mid/ui/panel.cpp", 1, "left/ui/view.h")])

    def test_a_folder_without_a_layer_is_an_error(self):
        os.makedirs(os.path.join(self.tree.root, "src", "stray"))
        status, out = self.tree.run()
        self.assertEqual(status, 1)
        self.assertIn("src/stray: folder has no layer", out)


class KnownListTest(unittest.TestCase):
    def setUp(self):
        self.tree = Tree()
        self.tree.write("src/mid/m.cpp", '#include "top/t.h"\n')

    def tearDown(self):
        self.tree.dir.cleanup()

    def test_a_new_violation_fails_with_file_and_line(self):
        status, out = self.tree.run()
        self.assertEqual(status, 1)
        self.assertIn('src/mid/m.cpp:1: #include "top/t.h"', out)
        self.assertIn("0 known violation(s), 1 new", out)

    def test_a_listed_violation_passes_wherever_its_line_moves(self):
        self.tree.write("known.txt", "# debt\nsrc/mid/m.cpp: top/t.h  # to be paid\n")
        self.tree.write("src/mid/m.cpp", '#include "mid/m.h"\n\n#include "top/t.h"\n')
        status, out = self.tree.run()
        self.assertEqual(status, 0, out)
        self.assertIn("1 known violation(s), 0 new, 0 no longer present", out)

    def test_a_listed_violation_that_is_gone_fails(self):
        self.tree.write("known.txt", "src/mid/m.cpp: top/t.h\nsrc/left/l.cpp: right/r.h\n")
        status, out = self.tree.run()
        self.assertEqual(status, 1)
        self.assertIn("known.txt:2: src/left/l.cpp: right/r.h is no longer included", out)

    def test_a_listing_covers_only_its_own_file(self):
        # the same include from another file is a new violation
        self.tree.write("known.txt", "src/mid/m.cpp: top/t.h\n")
        self.tree.write("src/mid/n.cpp", '#include "top/t.h"\n')
        status, out = self.tree.run()
        self.assertEqual(status, 1)
        self.assertIn('src/mid/n.cpp:1: #include "top/t.h"', out)
        self.assertNotIn("src/mid/m.cpp:1", out)

    def test_a_malformed_list_line_fails(self):
        self.tree.write("known.txt", "src/mid/m.cpp top/t.h\n")
        status, out = self.tree.run()
        self.assertEqual(status, 1)
        self.assertIn("known.txt:1: expected 'FILE: include'", out)


if __name__ == "__main__":
    unittest.main()
