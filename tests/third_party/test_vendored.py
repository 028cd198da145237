#!/usr/bin/env python3
"""The vendored code is its makers' bytes: each folder of third_party/ lists in its README.md the
SHA3-256 of every file it holds (lines of 64 hexadecimal digits, two spaces and the file's path),
and each file must have that checksum. A file that is not listed fails too, so nothing slips in.

    python3 test_vendored.py THIRD_PARTY_DIRECTORY
"""

import hashlib
import os
import re
import sys
import unittest

if len(sys.argv) < 2:
    sys.exit(f"usage: {sys.argv[0]} THIRD_PARTY_DIRECTORY")
THIRD_PARTY = os.path.abspath(sys.argv.pop(1))
CHECKSUM = re.compile(r"^\s*([0-9a-f]{64})  (\S+)$", re.MULTILINE)


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(root, name), folder)
                  for root, _, names in os.walk(folder) for name in names)


class Vendored(unittest.TestCase):
    def test_every_file_has_the_checksum_its_readme_records(self):
        folders = sorted(entry.path for entry in os.scandir(THIRD_PARTY) if entry.is_dir())
        self.assertTrue(folders, "no vendored folder found")
        for folder in folders:
            with self.subTest(folder=os.path.basename(folder)):
                with open(os.path.join(folder, "README.md"), encoding="utf-8") as readme:
                    recorded = {path: digest for digest, path in CHECKSUM.findall(readme.read())}
                self.assertEqual(sorted(recorded), [name for name in files_under(folder) if name != "README.md"])
                for path, digest in recorded.items():
                    with open(os.path.join(folder, path), "rb") as vendored:
                        self.assertEqual(hashlib.sha3_256(vendored.read()).hexdigest(), digest, path)

    def test_the_sqlite_readme_names_the_version_its_header_declares(self):
        folder = os.path.join(THIRD_PARTY, "sqlite")
        with open(os.path.join(folder, "sqlite3.h"), encoding="utf-8") as header:
            version = re.search(r'#define SQLITE_VERSION\s+"([0-9.]+)"', header.read()).group(1)
        with open(os.path.join(folder, "README.md"), encoding="utf-8") as readme:
            self.assertIn(f"version {version}", readme.read())

    def test_the_utf8proc_readme_names_the_version_its_header_declares(self):
        folder = os.path.join(THIRD_PARTY, "utf8proc")
        with open(os.path.join(folder, "utf8proc.h"), encoding="utf-8") as header:
            text = header.read()
        version = ".".join(re.search(rf"#define UTF8PROC_VERSION_{part} (\d+)", text).group(1)
                           for part in ("MAJOR", "MINOR", "PATCH"))
        with open(os.path.join(folder, "README.md"), encoding="utf-8") as readme:
            self.assertIn(f"version {version}", readme.read())


if __name__ == "__main__":
    unittest.main()
