#!/usr/bin/env python3
"""Installing skada and packing it: `cmake --install` puts the executable and its manual page
under the prefix, and the Debian package holds both.

    python3 test_package.py BUILD_DIRECTORY
"""

import gzip
import io
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest

if len(sys.argv) < 2:
    sys.exit(f"usage: {sys.argv[0]} BUILD_DIRECTORY")
BUILD = os.path.abspath(sys.argv.pop(1))


def cmake(*args, cwd=BUILD):
    return subprocess.run(args, cwd=cwd, capture_output=True, text=True, timeout=300)


class Install(unittest.TestCase):
    def test_install_puts_the_program_and_its_manual_page_under_the_prefix(self):
        with tempfile.TemporaryDirectory(prefix="skada prefix ") as prefix:
            done = cmake("cmake", "--install", BUILD, "--prefix", prefix)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            program = os.path.join(prefix, "bin", "skada")
            self.assertTrue(os.access(program, os.X_OK), "no executable bin/skada")
            version = subprocess.run([program, "--version"], capture_output=True, text=True, timeout=30)
            self.assertTrue(version.stdout.startswith("skada "))
            manual = os.path.join(prefix, "share", "man", "man1", "skada.1.gz")
            with gzip.open(manual, "rt", encoding="utf-8") as page:
                text = page.read()
            self.assertIn(".TH SKADA 1", text)
            self.assertIn("SLUTSTATUS", text)
            # It names the schema where this install put it, a space in the prefix too.
            schema = os.path.join(prefix, "share", "skada", "skada-record.schema.json")
            self.assertTrue(os.path.isfile(schema))
            if shutil.which("groff"):
                shown = subprocess.run(["groff", "-k", "-man", "-Tutf8", "-P-cbou"], input=text.encode("utf-8"),
                                       capture_output=True, timeout=60).stdout.decode("utf-8")
                # Each place that names the schema file names it at its whole installed path.
                places = [line.strip() for line in shown.split("\n") if "schema.json" in line]
                self.assertEqual(len(places), 2, places)
                for place in places:
                    self.assertIn(schema, place)
                self.assertNotIn("/usr/share/skada", shown)


@unittest.skipIf(shutil.which("dpkg-deb") is None, "dpkg-deb is not installed")
class DebianPackage(unittest.TestCase):
    def test_the_package_holds_the_program_and_its_manual_page(self):
        with tempfile.TemporaryDirectory() as out:
            done = cmake("cpack", "-G", "DEB", "-B", out)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            packages = [name for name in os.listdir(out) if name.endswith(".deb")]
            self.assertEqual(len(packages), 1, os.listdir(out))
            package = os.path.join(out, packages[0])
            contents = cmake("dpkg-deb", "--contents", package).stdout
            self.assertRegex(contents, r"\./usr/bin/skada\n")
            self.assertRegex(contents, r"\./usr/share/man/man1/skada\.1\.gz\n")
            self.assertRegex(contents, r"\./usr/share/skada/skada-record\.schema\.json\n")
            page = subprocess.run(["dpkg-deb", "--fsys-tarfile", package], capture_output=True, timeout=60).stdout
            with tarfile.open(fileobj=io.BytesIO(page)) as tree:
                text = gzip.decompress(tree.extractfile("./usr/share/man/man1/skada.1.gz").read()).decode("utf-8")
            self.assertIn(".ds datadir /usr/share\n", text)
            self.assertEqual(cmake("dpkg-deb", "--field", package, "Package").stdout.strip(), "skada")

            # Unpacked into a scratch root, the program runs.
            root = os.path.join(out, "root")
            self.assertEqual(cmake("dpkg-deb", "--extract", package, root).returncode, 0)
            version = subprocess.run([os.path.join(root, "usr", "bin", "skada"), "--version"],
                                     capture_output=True, text=True, timeout=30)
            self.assertTrue(version.stdout.startswith("skada "))


if __name__ == "__main__":
    unittest.main()
