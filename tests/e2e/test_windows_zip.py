#!/usr/bin/env python3
"""The Windows download: `cpack -G ZIP` packs skada.exe, LÄSMIG.txt and the manual as text in
one folder, and the program runs from the unpacked folder (under wine here).

    python3 test_windows_zip.py SKADA_EXECUTABLE BUILD_DIRECTORY
"""

import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

import skada_run
import transcripts
from skada_run import run

EXE = skada_run.executable()
if len(sys.argv) < 2:
    sys.exit(f"usage: {sys.argv[0]} SKADA_EXECUTABLE BUILD_DIRECTORY")
BUILD = os.path.abspath(sys.argv.pop(1))
NATIVE = os.environ.get("SKADA_NATIVE", "")  # the native build, whose report cmd.exe's must equal


class WindowsZip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        packed = subprocess.run(["cpack", "-G", "ZIP", "-B", cls.scratch.name], cwd=BUILD,
                                capture_output=True, text=True, timeout=300)
        assert packed.returncode == 0, packed.stdout + packed.stderr
        zips = [name for name in os.listdir(cls.scratch.name) if name.endswith(".zip")]
        assert len(zips) == 1, os.listdir(cls.scratch.name)
        with zipfile.ZipFile(os.path.join(cls.scratch.name, zips[0])) as archive:
            cls.names = sorted(archive.namelist())
            cls.unpacked = os.path.join(cls.scratch.name, "unpacked")
            archive.extractall(cls.unpacked)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def file(self, name):
        return os.path.join(self.unpacked, self.names[0].split("/")[0], name)

    def test_one_folder_holds_the_program_the_read_me_and_the_manual(self):
        folder = self.names[0].split("/")[0]
        self.assertEqual(self.names, [f"{folder}/LÄSMIG.txt", f"{folder}/MANUAL.txt", f"{folder}/skada-record.schema.json",
                                      f"{folder}/skada.exe", f"{folder}/utf8proc-LICENSE.md"])
        with open(self.file("LÄSMIG.txt"), encoding="utf-8") as read_me:
            text = read_me.read()
        for option in ["--seed N", "--simulate N", "--manual-dice", "--json", "-h, --help", "--version", "MANUAL.txt",
                       "--fight", "--fight=FIL", "--fight --status", "--fight --undo NAMN"]:
            self.assertIn(option, text)
        # Where the fight is kept, and answers from a file as cmd.exe and PowerShell read them.
        for windows in ["%APPDATA%\\skada\\strid.sqlite", "skada --seed 99 < svar.txt",
                        "type svar.txt | skada --seed 99", "Get-Content svar.txt | .\\skada --seed 99"]:
            self.assertIn(windows, text)
        with open(self.file("MANUAL.txt"), "rb") as manual:
            page = manual.read().decode("utf-8")
        # Plain text: no escape sequences or overstrikes of a terminal; the tables of the page.
        self.assertNotIn("\x1b", page)
        self.assertNotIn("\b", page)
        for heading in ["SLUTSTATUS", "Vänster överarm", "FEL!!!!!!!", "Höger ben"]:
            self.assertIn(heading, page)
        # The Windows paths and examples of the page, and none of a Unix shell's.
        for windows in ["%APPDATA%\\skada\\strid.sqlite", "skada-record.schema.json bredvid skada.exe",
                        "type svar.txt | skada --seed 99", "Get-Content svar.txt | .\\skada --seed 99"]:
            self.assertIn(windows, page)
        for unix in ["~/.local", "/usr/share", "printf"]:
            self.assertNotIn(unix, page)

    @unittest.skipUnless(NATIVE and (os.name == "nt" or "wine" in " ".join(skada_run.RUNNER)),
                         "needs cmd.exe (Windows or wine) and the native build (SKADA_NATIVE)")
    def test_the_manuals_examples_in_cmd_give_the_native_report(self):
        # As MANUAL.txt and LÄSMIG.txt write them, run by cmd.exe in the unpacked folder.
        folder = os.path.dirname(self.file("skada.exe"))
        cmd = ["cmd", "/c"] if os.name == "nt" else [*skada_run.RUNNER, "cmd", "/c"]
        made = subprocess.run([*cmd, "echo 1 2 1 2 45 1 1 12 10 > svar.txt"], cwd=folder,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
        self.assertEqual(made.returncode, 0, made.stderr)
        native = run(NATIVE, ["--seed", "99"], "1\n2\n1\n2\n45\n1\n1\n12\n10\n", runner=[]).out
        for line in ["skada --seed 99 < svar.txt", "type svar.txt | skada --seed 99"]:
            with self.subTest(line=line):
                for _ in range(3):  # wine now and then ends before starting the program: again
                    done = subprocess.run([*cmd, line], cwd=folder, stdin=subprocess.DEVNULL,
                                          capture_output=True, timeout=300)
                    if done.stdout:
                        break
                self.assertEqual((done.returncode, done.stdout), (0, native))

    def test_the_unpacked_program_reports_a_hit(self):
        program = self.file("skada.exe")
        self.assertEqual(run(program, ["--version"]).text.split(" ")[0], "skada")
        consultation = transcripts.CUT_NECK
        done = run(program, ["--seed", str(consultation.seed)], consultation.input())
        self.assertEqual(done.text, consultation.render())
        self.assertEqual(done.status, 0)


if __name__ == "__main__":
    unittest.main()
