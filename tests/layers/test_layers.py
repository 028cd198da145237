#!/usr/bin/env python3
"""The shape of the source: each layer includes only itself and what lies below it, the tests of a
layer only what it may, the module for JavaScript nothing of the program; only the console knows
escape sequences, only the console and the platform know the system, only the store SQLite, and
only the console and the fight utf8proc.

    python3 test_layers.py PROJECT_DIR
"""
import os
import re
import sys
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else ".")
SRC = os.path.join(ROOT, "src")

# What each layer may include besides itself.
BELOW = {
    "numbers": set(),
    "rules": {"numbers"},
    "console": {"numbers"},
    "platform": {"numbers"},
    "fight": {"rules", "numbers"},
    "dialogue": {"rules", "console", "fight", "numbers"},
    "listeners": {"rules", "console", "fight", "numbers"},
    "store": {"rules", "fight", "platform", "numbers"},
    "session": {"dialogue", "listeners", "store", "fight", "platform", "rules", "console", "numbers"},
    "program": {"session", "dialogue", "listeners", "store", "fight", "platform", "rules", "console", "numbers"},
}
EVERY_LAYER = set(BELOW)
# Beside src/: the unit tests of a layer may include it, what lies below it and the tests' support;
# those of the program, the support itself and the WebAssembly build's entry point anything in
# src/. The module for JavaScript stands beside the program, over the layers below it. A fuzz
# target drives the whole program (its command line in process), so it may include any layer.
OUTSIDE = {
    **{f"tests/{layer}": BELOW[layer] | {layer, "support"} for layer in BELOW if layer != "program"},
    "tests/program": EVERY_LAYER | {"support"},
    "tests/support": EVERY_LAYER,
    "tests/wasm": EVERY_LAYER,
    "web": EVERY_LAYER - {"program"},
    "fuzz": EVERY_LAYER,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.MULTILINE)
ESCAPE = re.compile(r'\\x1b|\\033|\\e\[|\\u001b', re.IGNORECASE)
SYSTEM = re.compile(r'#\s*if(def)?\b.*\b_WIN32\b|\bgetenv\s*\(')
SQLITE = re.compile(r'#\s*include\s+[<"]sqlite3\.h[">]')
UTF8PROC = re.compile(r'#\s*include\s+[<"]utf8proc\.h[">]')
SOURCE = (".cpp", ".hpp", ".h", ".cc")


def files_in(folder):
    for path, _, names in sorted(os.walk(folder)):
        for name in sorted(names):
            if name.endswith(SOURCE):
                with open(os.path.join(path, name), encoding="utf-8") as file:
                    yield os.path.relpath(os.path.join(path, name), ROOT), file.read()


def sources():
    for layer in sorted(os.listdir(SRC)):
        for name, text in files_in(os.path.join(SRC, layer)):
            yield layer, name, text


class Layers(unittest.TestCase):
    def test_every_folder_is_a_known_layer(self):
        self.assertEqual(set(os.listdir(SRC)), set(BELOW))

    def test_includes_go_only_downwards(self):
        for layer, name, text in sources():
            for included in INCLUDE.findall(text):
                with self.subTest(file=name, includes=included):
                    self.assertIn(included, BELOW[layer] | {layer})

    def test_tests_the_module_and_the_fuzz_targets_include_only_what_they_may(self):
        for folder, allowed in OUTSIDE.items():
            for name, text in files_in(os.path.join(ROOT, folder)):
                for included in INCLUDE.findall(text):
                    with self.subTest(file=name, includes=included):
                        self.assertIn(included, allowed)

    def test_every_folder_of_tests_with_code_is_known(self):
        tests = os.path.join(ROOT, "tests")
        for folder in sorted(os.listdir(tests)):
            if any(True for _ in files_in(os.path.join(tests, folder))):
                with self.subTest(folder=folder):
                    self.assertIn(f"tests/{folder}", OUTSIDE)

    def test_the_rules_need_nothing_of_the_system(self):
        for layer, name, text in sources():
            if layer in ("numbers", "rules", "fight"):
                with self.subTest(file=name):
                    self.assertNotRegex(text, r"#\s*include\s+<(unistd|windows|io|fcntl|chrono|ctime|cstdio|iostream)")

    def test_only_the_console_and_the_platform_know_the_system(self):
        for layer, name, text in sources():
            if layer not in ("console", "platform"):
                with self.subTest(file=name):
                    self.assertIsNone(SYSTEM.search(text))

    def test_only_the_store_knows_sqlite(self):
        for layer, name, text in sources():
            if layer != "store":
                with self.subTest(file=name):
                    self.assertIsNone(SQLITE.search(text))

    def test_only_the_console_and_the_fight_know_utf8proc(self):
        """Widths are the console's, names and their keys the fight's; every other layer asks them."""
        for layer, name, text in sources():
            if layer not in ("console", "fight"):
                with self.subTest(file=name):
                    self.assertIsNone(UTF8PROC.search(text))

    def test_escape_sequences_only_in_the_console(self):
        for layer, name, text in sources():
            if layer != "console":
                with self.subTest(file=name):
                    self.assertIsNone(ESCAPE.search(text))


if __name__ == "__main__":
    unittest.main()
