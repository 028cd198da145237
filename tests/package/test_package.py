#!/usr/bin/env python3
"""Installing skada and packing it: `cmake --install` puts the executable and its manual page
under the prefix, and the Debian package holds both, with what Debian asks of a package (lintian,
where it is installed, finds no error).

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
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp()
        done = cmake("cpack", "-G", "DEB", "-B", cls.out)
        assert done.returncode == 0, done.stdout + done.stderr
        packages = [name for name in os.listdir(cls.out) if name.endswith(".deb")]
        assert len(packages) == 1, os.listdir(cls.out)
        cls.package = os.path.join(cls.out, packages[0])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out, True)

    def field(self, name):
        return cmake("dpkg-deb", "--field", self.package, name).stdout.strip()

    def test_the_package_holds_the_program_its_manual_page_and_what_debian_asks_for(self):
        contents = cmake("dpkg-deb", "--contents", self.package).stdout
        for path in (r"\./usr/bin/skada\n", r"\./usr/share/man/man1/skada\.1\.gz\n",
                     r"\./usr/share/skada/skada-record\.schema\.json\n", r"\./usr/share/doc/skada/copyright\n",
                     r"\./usr/share/doc/skada/changelog\.gz\n"):
            self.assertRegex(contents, path)
        page = subprocess.run(["dpkg-deb", "--fsys-tarfile", self.package], capture_output=True, timeout=60).stdout
        with tarfile.open(fileobj=io.BytesIO(page)) as tree:
            text = gzip.decompress(tree.extractfile("./usr/share/man/man1/skada.1.gz").read()).decode("utf-8")
        self.assertIn(".ds datadir /usr/share\n", text)
        self.assertEqual(self.field("Package"), "skada")
        self.assertEqual(self.field("Section"), "utils")
        self.assertIn("libsqlite3-0", self.field("Depends"))
        description = self.field("Description")
        self.assertIn("\n For the game master at the table", description)
        self.assertNotRegex(description, r"&\w+;")  # the text as written, no markup's entities

    def test_unpacked_the_program_runs_and_keeps_a_fight_with_the_systems_sqlite(self):
        root = os.path.join(self.out, "root")
        self.assertEqual(cmake("dpkg-deb", "--extract", self.package, root).returncode, 0)
        program = os.path.join(root, "usr", "bin", "skada")
        version = subprocess.run([program, "--version"], capture_output=True, text=True, timeout=30)
        self.assertTrue(version.stdout.startswith("skada "))
        # One hit on a new combatant (name, strength, toughness, no armour, a cut of 40 to the left
        # hand), then no more, and the state read back.
        fight = f"--fight={os.path.join(self.out, 'strid.sqlite')}"
        answers = "".join(answer + "\n" for answer in
                          ["Anna", "10", "10", "2", "1", "1", "5", "12", "2", "40", "1", "1", "4"])
        hit = subprocess.run([program, fight, "--seed=1"], input=answers, capture_output=True, text=True, timeout=30)
        self.assertEqual(hit.returncode, 0, hit.stderr)
        status = subprocess.run([program, fight, "--status"], capture_output=True, text=True, timeout=30)
        self.assertEqual(status.returncode, 0, status.stderr)
        self.assertIn("Anna: 1 träff", status.stdout)

    @unittest.skipIf(shutil.which("lintian") is None, "lintian is not installed: the package is not checked by it")
    def test_debians_own_check_finds_no_error(self):
        checked = cmake("lintian", "--tag-display-limit", "0", self.package)
        errors = [line for line in checked.stdout.splitlines() if line.startswith("E:")]
        self.assertEqual(errors, [], checked.stdout + checked.stderr)


if __name__ == "__main__":
    unittest.main()
