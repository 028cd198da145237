#!/usr/bin/env python3
"""A fight copied as the README and the manual say: SQLite's .backup and VACUUM INTO (even while a
terminal has the fight open), a dump with the two numbers of the header set again after it, and
the program's own new fight, which keeps the last one beside it. Each copy is the same fight to
--status, and a hit more goes on in it alone. A dump without the header is no fight.

    python3 test_fight_copy.py SKADA_EXECUTABLE

The commands are the sqlite3 shell's, where it is installed; elsewhere Python's sqlite3 does the
same.
"""
import os
import re
import shlex
import shutil
import sqlite3
import subprocess
import tempfile
import threading
import unittest
from contextlib import closing

import skada_run

EXE = skada_run.executable()
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SQLITE3 = shutil.which("sqlite3")

# The commands as the README gives them (FILE, COPY and V) and the manual (FIL, KOPIA and V).
COPIES = {"backup": ['sqlite3 FILE ".backup COPY"'], "vacuum": ["sqlite3 FILE \"VACUUM INTO 'COPY'\""]}
DUMP = "sqlite3 FILE .dump | sqlite3 COPY"
HEADER = ['sqlite3 COPY "PRAGMA application_id = 1399546212"', 'sqlite3 FILE "PRAGMA user_version"',
          'sqlite3 COPY "PRAGMA user_version = V"']

# Python's sqlite3 for each command, where the shell is missing.
def _backup(source, copy):
    with closing(sqlite3.connect(source)) as s, closing(sqlite3.connect(copy)) as c:
        s.backup(c)


def _vacuum(source, copy):
    with closing(sqlite3.connect(source)) as s:
        s.execute("VACUUM INTO ?", (copy,))


def _dump(source, copy):
    with closing(sqlite3.connect(source)) as s, closing(sqlite3.connect(copy)) as c:
        c.executescript("\n".join(s.iterdump()))


def _pragma(path, statement):
    with closing(sqlite3.connect(path)) as db:
        found = db.execute(statement).fetchall()
        db.commit()
    return "".join(f"{value}\n" for (value,) in found)


FALLBACK = {COPIES["backup"][0]: _backup, COPIES["vacuum"][0]: _vacuum, DUMP: _dump}

# Two combatants, a cut of 40 on the left hand each (no armour, a T10, no quick attack).
HIT = "1\n1\n5\n12\n2\n40\n1\n1\n"
GAME = "Anna\n8\n12\n2\n" + HIT + "1\nBjörn\n10\n10\n2\n" + HIT + "1\n1\n" + HIT


def shell(command, source, copy, version=""):
    """One command of the README with its paths, through the shell; what it prints."""
    if SQLITE3 is None:
        if command in FALLBACK:
            FALLBACK[command](source, copy)
            return ""
        path, statement = re.fullmatch(r'sqlite3 (FILE|COPY) "(.*)"', command).groups()
        return _pragma(source if path == "FILE" else copy, statement.replace("V", version))
    line = command.replace("FILE", shlex.quote(source)).replace("COPY", shlex.quote(copy))
    line = line.replace("= V", f"= {version}")
    done = subprocess.run(["sh", "-c", line], capture_output=True, timeout=60)
    assert (done.returncode, done.stderr) == (0, b""), (line, done.stderr)
    return done.stdout.decode()


class Copied(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = folder.name
        self.path = os.path.join(self.folder, "strid.sqlite")

    def skada(self, *args, typed=""):
        return skada_run.run(EXE, list(args), typed)

    def status(self, path):
        looks = [self.skada(f"--fight={path}", "--status", *json) for json in ([], ["--json"])]
        for look in looks:
            self.assertEqual((look.status, look.err), (0, b""), path)
        return [look.out for look in looks]

    def assert_plays_on_alone(self, copy, before):
        """The copy is the fight: the same state, and a hit more in it changes it and nothing else."""
        self.assertEqual(self.status(copy), before)
        done = self.skada(f"--fight={copy}", "--seed", "9", typed="1\n" + HIT + "4\n")
        self.assertEqual((done.status, done.err), (0, b""))
        self.assertIn("Träffen är sparad som träff 4.".encode(), done.out)
        self.assertTrue(self.status(copy)[0].startswith("Anna: 3 träffar\n".encode()))
        self.assertEqual(self.status(self.path), before)

    def test_the_commands_are_those_the_readme_and_the_manual_give(self):
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as readme:
            text = readme.read()
        commands = [*COPIES["backup"], *COPIES["vacuum"], DUMP, *HEADER]
        for command in commands:
            self.assertIn(command, text)
        if shutil.which("groff") is None:
            self.skipTest("groff is not installed, so the manual cannot be read as man shows it")
        for windows in (0, 1):
            manual = subprocess.run(["groff", "-k", "-man", "-Tutf8", "-P-cbou", f"-rwindows={windows}",
                                     os.path.join(SOURCE, "man", "skada.1")],
                                    capture_output=True, timeout=60, check=True).stdout.decode()
            for command in commands:
                with self.subTest(windows=windows, command=command):
                    self.assertIn(command.replace("FILE", "FIL").replace("COPY", "KOPIA"), manual)

    def test_sqlites_copies_of_an_open_fight_are_the_fight(self):
        # A terminal keeps the fight open at "Vad nu?" after its third hit, its hits in the log.
        child = subprocess.Popen([EXE, f"--fight={self.path}", "--seed", "5"], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        child.stdin.write(GAME.encode())
        child.stdin.flush()
        shown = bytearray()
        while b"Tr\xc3\xa4ffen \xc3\xa4r sparad som tr\xc3\xa4ff 3." not in shown or not shown.endswith(b"6: B\xc3\xb6rja en ny strid (den h\xc3\xa4r sparas)\n"):
            chunk = os.read(child.stdout.fileno(), 65536)
            self.assertTrue(chunk, shown.decode())
            shown += chunk
        try:
            self.assertGreater(os.path.getsize(self.path + "-wal"), 0)
            copies = {}
            for way, commands in COPIES.items():
                copies[way] = os.path.join(self.folder, f"{way}.sqlite")
                for command in commands:
                    shell(command, self.path, copies[way])
        finally:
            ended = threading.Timer(30, child.kill)
            ended.start()
            out, err = child.communicate(b"4\n")
            ended.cancel()
        self.assertEqual((child.returncode, err), (0, b""))
        before = self.status(self.path)
        self.assertTrue(before[0].startswith("Anna: 2 träffar\n".encode()), before[0])
        for way, copy in copies.items():
            with self.subTest(way=way):
                self.assert_plays_on_alone(copy, before)

    def test_a_dump_is_a_fight_once_its_header_is_set_again(self):
        done = self.skada(f"--fight={self.path}", "--seed", "5", typed=GAME + "4\n")
        self.assertEqual((done.status, done.err), (0, b""))
        before = self.status(self.path)
        copy = os.path.join(self.folder, "dump.sqlite")
        shell(DUMP, self.path, copy)
        with open(copy, "rb") as file:
            dumped = file.read()
        for args in (["--status"], ["--undo", "Anna"], []):
            with self.subTest(args=args):
                refused = self.skada(f"--fight={copy}", *args, typed="1\n" + HIT + "4\n")
                self.assertEqual((refused.status, refused.out, refused.err.decode()),
                                 (3, b"", f"skada: {copy} är ingen strid från skada. Filen lämnas orörd.\n"))
                with open(copy, "rb") as file:
                    self.assertEqual(file.read(), dumped)
        version = ""
        for command in HEADER:
            version = shell(command, self.path, copy, version.strip()) or version
        # The version the README and the manual name is that of the fight this program wrote.
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as readme:
            named = re.search(r"`PRAGMA user_version` \(the schema's version, (\d+) in this version\)",
                              " ".join(readme.read().split()))
        with open(os.path.join(SOURCE, "man", "skada.1"), encoding="utf-8") as manual:
            worded = re.search(r"\(schemats version, (\d+) i den här versionen\)", " ".join(manual.read().split()))
        self.assertEqual((named[1] + "\n", worded[1] + "\n"), (version, version))
        self.assert_plays_on_alone(copy, before)

    def test_a_new_fight_keeps_the_last_one_beside_its_file(self):
        done = self.skada(f"--fight={self.path}", "--seed", "5", typed=GAME + "4\n")
        self.assertEqual((done.status, done.err), (0, b""))
        before = self.status(self.path)
        begun = self.skada(f"--fight={self.path}", "--new-fight", typed="0\n")
        self.assertEqual((begun.status, begun.err), (0, b""))
        kept, = [os.path.join(self.folder, name) for name in os.listdir(self.folder)
                 if re.fullmatch(r"strid-\d{8}-\d{6}\.sqlite", name)]
        self.assertEqual(self.status(kept), before)
        self.assertEqual(self.status(self.path)[0], "Inga stridande än.\n".encode())


if __name__ == "__main__":
    unittest.main()
