#!/usr/bin/env python3
"""scripts/check-feature-layers.py on scratch trees: each rule fails the tree that breaks it, the
allow-list covers only what it names and fails once a line is no longer needed, and a configure
step over a tree that adds an include of another feature's inner header fails.

    check_feature_layers_test.py [cmake]
"""
import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECKOUT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = CHECKOUT / "scripts" / "check-feature-layers.py"
CMAKE = sys.argv.pop(1) if len(sys.argv) > 1 else "cmake"


def write(root, relative, text=""):
    path = root / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(textwrap.dedent(text))


def base_tree(root):
    """Two features, tasks below notes, and a shell that names both modules."""
    write(root, "app/features/tasks/tasks_module.h", '#pragma once\n#include "app/features/tasks/state/units.h"\n')
    write(root, "app/features/tasks/state/units.h", "#pragma once\n")
    write(root, "app/features/notes/notes_module.h", "#pragma once\n")
    write(root, "app/features/notes/state/list.cpp",
          '#include "app/features/notes/notes_module.h"\n#include "app/features/tasks/tasks_module.h"\n')
    write(root, "app/shell/modules.cpp",
          '#include "app/features/notes/notes_module.h"\n#include "app/features/tasks/tasks_module.h"\n')


def run_check(root):
    done = subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)
    return done.returncode, done.stderr


class FeatureLayers(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.scratch.name)
        base_tree(self.root)

    def tearDown(self):
        self.scratch.cleanup()

    def expect(self, passes, *words):
        code, reasons = run_check(self.root)
        self.assertEqual(code, 0 if passes else 1, reasons)
        for word in words:
            self.assertIn(word, reasons)

    def test_includes_through_module_headers_pass(self):
        self.expect(True)

    def test_each_break_fails_and_its_allowlist_line_covers_it(self):
        cases = [
            # (what breaks, the file it writes, its text, the reason's words, the list's line)
            ("an inner header of another feature", "app/features/notes/ui/view.cpp",
             '#include "app/features/tasks/state/units.h"\n',
             ["app/features/notes/ui/view.cpp includes app/features/tasks/state/units.h"],
             "app/features/notes/ui/view.cpp -> app/features/tasks/state/units.h"),
            ("the shell past a module header", "app/shell/root.cpp",
             '#include "app/features/tasks/state/units.h"\n',
             ["app/shell/root.cpp includes app/features/tasks/state/units.h"],
             "app/shell/root.cpp -> app/features/tasks/state/units.h"),
            ("a loop through module headers", "app/features/tasks/state/units.cpp",
             '#include "app/features/notes/notes_module.h"\n',
             ["the features form a loop", "tasks -> notes: app/features/tasks/state/units.cpp"],
             "tasks => notes"),
        ]
        for what, relative, text, words, line in cases:
            with self.subTest(what):
                write(self.root, relative, text)
                self.expect(False, *words)
                write(self.root, "app/features/feature_layers_allowlist.txt", f"# Why it stays.\n{line}\n")
                self.expect(True)
                (self.root / relative).unlink()
                self.expect(False, "no longer includes", "the list only shrinks")
                (self.root / "app/features/feature_layers_allowlist.txt").unlink()

    def test_a_line_without_its_reason_fails(self):
        write(self.root, "app/features/notes/ui/view.cpp", '#include "app/features/tasks/state/units.h"\n')
        write(self.root, "app/features/feature_layers_allowlist.txt",
              "app/features/notes/ui/view.cpp -> app/features/tasks/state/units.h\n")
        self.expect(False, "without its reason")

    def test_a_configure_fails_once_an_inner_header_is_included(self):
        write(self.root, "CMakeLists.txt", f"""\
            cmake_minimum_required(VERSION 3.20)
            project(scratch NONE)
            include({(CHECKOUT / "cmake" / "VarnosetFeatureLayers.cmake").as_posix()})
            varnoset_check_feature_layers(${{PROJECT_SOURCE_DIR}})
            """)

        def configure():
            return subprocess.run([CMAKE, "-S", str(self.root), "-B", str(self.root / "build")],
                                  capture_output=True, text=True)

        done = configure()
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        write(self.root, "app/features/notes/ui/view.cpp", '#include "app/features/tasks/state/units.h"\n')
        done = configure()
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("includes app/features/tasks/state/units.h", done.stderr)


if __name__ == "__main__":
    unittest.main()
