#!/usr/bin/env python3
"""The shape of the source: each layer includes only itself and what lies below it, and only the
console knows escape sequences.

    python3 test_layers.py SOURCE_DIR
"""
import os
import re
import sys
import unittest

SRC = os.path.join(os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else "src"))

# What each layer may include besides itself.
BELOW = {
    "numbers": set(),
    "rules": {"numbers"},
    "console": {"numbers"},
    "dialogue": {"rules", "console", "numbers"},
    "listeners": {"rules", "console", "numbers"},
    "store": {"rules", "numbers"},
    "program": {"dialogue", "listeners", "store", "rules", "console", "numbers"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.MULTILINE)
ESCAPE = re.compile(r'\\x1b|\\033|\\e\[|\\u001b', re.IGNORECASE)


def sources():
    for layer in sorted(os.listdir(SRC)):
        folder = os.path.join(SRC, layer)
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), encoding="utf-8") as file:
                yield layer, name, file.read()


class Layers(unittest.TestCase):
    def test_every_folder_is_a_known_layer(self):
        self.assertEqual(set(os.listdir(SRC)), set(BELOW))

    def test_includes_go_only_downwards(self):
        for layer, name, text in sources():
            for included in INCLUDE.findall(text):
                with self.subTest(file=f"{layer}/{name}", includes=included):
                    self.assertIn(included, BELOW[layer] | {layer})

    def test_the_rules_need_nothing_of_the_system(self):
        for layer, name, text in sources():
            if layer in ("rules", "numbers"):
                with self.subTest(file=name):
                    self.assertNotRegex(text, r"#\s*include\s+<(unistd|windows|io|fcntl|chrono|ctime|cstdio|iostream)")

    def test_escape_sequences_only_in_the_console(self):
        for layer, name, text in sources():
            if layer != "console":
                with self.subTest(file=f"{layer}/{name}"):
                    self.assertIsNone(ESCAPE.search(text))


if __name__ == "__main__":
    unittest.main()
