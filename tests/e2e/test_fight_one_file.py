#!/usr/bin/env python3
"""One fight, one file: a fight file of two names (a hard link) refused in every mode, a file
renamed over the fight's path while a terminal has it open, two new fights begun at once, a new
fight on a full disk, and what a killed maker of a file beside the fight leaves behind.

    python3 test_fight_one_file.py SKADA_EXECUTABLE
"""
import ctypes
import os
import random
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from contextlib import closing

import skada_run

EXE = skada_run.executable()

# A cut of 40 on the left hand, no armour, a T10, no quick attack.
HIT = ["1", "1", "5", "12", "2", "40", "1", "1"]
SAVED = "Träffen är sparad som träff"
NEW_FIGHT = re.compile(r"En ny strid börjar\. Den förra är sparad som (\S+)\.\n")
ALREADY_NEW = "Striden har inga stridande än: den är redan ny.\n"
KEPT_NAME = re.compile(r"strid-\d{8}-\d{6}(-\d+)?\.sqlite")


def typed(answers):
    return "".join(a + "\n" for a in answers)


def hits_on(names_and_hits):
    """New combatants, each with its number of hits, then the end of the fight."""
    answers = []
    for name, hits in names_and_hits:
        answers += [name, "10", "10", "2"]
        for i in range(hits):
            answers += HIT + (["1", name] if i + 1 < hits else [])
        answers += ["4"] if (name, hits) == names_and_hits[-1] else ["1"]
    return typed(answers)


def linked(path):
    return (f"skada: {path} har fler än ett namn (en hård länk). Två terminaler kunde då föra striden var för"
            " sig och skada filen; ta bort de andra namnen. Filen lämnas orörd.\n")


def replaced(path):
    return (f"skada: {path} är inte längre den fil som striden öppnades i: någon har flyttat eller bytt ut den."
            " Det här sparades inte; öppna striden igen.\n")


def contents(path):
    with open(path, "rb") as file:
        return file.read()


def hits_by_name(path):
    with closing(sqlite3.connect(path)) as db, db:
        return db.execute("SELECT name, count(hit.id) FROM combatant LEFT JOIN hit ON hit.combatant = combatant.id"
                          " GROUP BY combatant.id ORDER BY combatant.id").fetchall()


class Terminal:
    """The program on pipes, typed at a line at a time, its output read as it comes."""

    def __init__(self, args, cwd=None):
        self.child = subprocess.Popen([*skada_run.RUNNER, EXE, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, cwd=cwd)
        self.out = bytearray()
        self.reader = threading.Thread(target=self._read)
        self.reader.start()

    def _read(self):
        for chunk in iter(lambda: self.child.stdout.read1(4096), b""):
            self.out.extend(chunk)

    def type(self, answers):
        self.child.stdin.write(typed(answers).encode())
        self.child.stdin.flush()

    def wait_for(self, text, times=1, timeout=30):
        end = time.monotonic() + timeout
        while self.out.decode(errors="replace").count(text) < times:
            if time.monotonic() > end or self.child.poll() is not None and not self.reader.is_alive():
                raise AssertionError(f"{text!r} never came: {self.out.decode(errors='replace')[-400:]}")
            time.sleep(0.01)

    def end(self):
        self.child.stdin.close()
        status = self.child.wait(timeout=30)
        self.reader.join()
        err = self.child.stderr.read().decode()
        self.child.stdout.close()
        self.child.stderr.close()
        return status, err


def mount_namespace_of_our_own():
    """This process (and so the programs it starts) in a mount namespace of its own, as
    `unshare -m` makes one, so that a disk it mounts is seen by no other process on the machine."""
    if os.geteuid() != 0 or not sys.platform.startswith("linux"):
        return False
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.unshare(0x00020000) != 0:  # CLONE_NEWNS
        return False
    return subprocess.run(["mount", "--make-rprivate", "/"], capture_output=True).returncode == 0


class Folder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.path = os.path.join(self.folder, "strid.sqlite")

    def files(self):
        return sorted(os.listdir(self.folder))


class TwoNamesOfOneFile(Folder):
    def test_a_file_of_two_names_is_refused_in_every_mode_under_either_name(self):
        self.assertEqual(skada_run.run(EXE, [f"--fight={self.path}"], hits_on([("Anna", 2)])).status, 0)
        other = os.path.join(self.folder, "samma.sqlite")
        os.link(self.path, other)
        before = contents(self.path)
        modes = [("a hit", [], ["1"] + HIT + ["4"]),
                 ("--status", ["--status"], []),
                 ("--status --json", ["--status", "--json"], []),
                 ("--undo", ["--undo", "Anna"], []),
                 ("--new-fight", ["--new-fight"], ["0"])]
        for name in (self.path, other):
            for mode, args, answers in modes:
                with self.subTest(name=os.path.basename(name), mode=mode):
                    done = skada_run.run(EXE, [f"--fight={name}", *args], typed(answers))
                    self.assertEqual((done.status, done.err.decode(), done.out), (10, linked(name), b""))
                    self.assertEqual(self.files(), ["samma.sqlite", "strid.sqlite"])
                    self.assertEqual(contents(name), before)
        # With one name again the fight goes on as it was.
        os.remove(other)
        look = skada_run.run(EXE, [f"--fight={self.path}", "--status"])
        self.assertEqual(look.status, 0)
        self.assertTrue(look.text.startswith("Anna: 2 träffar\n"), look.text)

    def test_a_second_name_given_while_a_fight_is_open_refuses_its_next_hit(self):
        terminal = Terminal([f"--fight={self.path}"])
        terminal.type(["Anna", "10", "10", "2"] + HIT)
        terminal.wait_for(SAVED)
        other = os.path.join(self.folder, "samma.sqlite")
        os.link(self.path, other)
        terminal.type(["1", "Anna"] + HIT)
        status, err = terminal.end()
        self.assertEqual((status, err), (10, linked(self.path)))
        self.assertEqual(terminal.out.decode().count(SAVED), 1)  # the refused hit is never said saved
        os.remove(other)
        self.assertEqual(hits_by_name(self.path), [("Anna", 1)])


class AFileRenamedOverTheFight(Folder):
    def test_the_next_hit_is_refused_and_the_file_now_under_the_name_is_left_whole(self):
        terminal = Terminal([f"--fight={self.path}"])
        terminal.type(["Anna", "10", "10", "2"] + HIT)
        terminal.wait_for(SAVED)
        # Another fight, made apart and renamed over the path, as a program that writes a file
        # whole under another name and renames it into place does.
        elsewhere = os.path.join(self.folder, "annan.sqlite")
        self.assertEqual(skada_run.run(EXE, [f"--fight={elsewhere}"], hits_on([("Bo", 2)])).status, 0)
        os.rename(elsewhere, self.path)
        terminal.type(["1", "Anna"] + HIT)
        status, err = terminal.end()
        self.assertEqual((status, err), (10, replaced(self.path)))
        self.assertEqual(terminal.out.decode().count(SAVED), 1)
        self.assertEqual(hits_by_name(self.path), [("Bo", 2)])
        with closing(sqlite3.connect(self.path)) as db, db:
            self.assertEqual(db.execute("PRAGMA integrity_check").fetchone(), ("ok",))
        look = skada_run.run(EXE, [f"--fight={self.path}", "--status"])
        self.assertEqual(look.status, 0)
        self.assertTrue(look.text.startswith("Bo: 2 träffar\n"), look.text)


class NewFights(Folder):
    def test_two_new_fights_at_once_keep_one_whole_copy_and_the_other_finds_the_fight_new(self):
        rng = random.Random(29)
        # Fights of a few sizes, made once and put in place again for each round.
        made = []
        for size in range(3):
            path = os.path.join(self.folder, f"mall{size}.sqlite")
            fighters = [(f"Kämpe {i}", rng.randint(1, 4 + 6 * size)) for i in range(1 + size)]
            self.assertEqual(skada_run.run(EXE, [f"--fight={path}"], hits_on(fighters)).status, 0)
            made.append((contents(path), skada_run.run(EXE, [f"--fight={path}", "--status"]).out))
            os.remove(path)
        for round in range(15):
            fight, status_before = made[rng.randrange(len(made))]
            with open(self.path, "wb") as file:
                file.write(fight)
            children = []
            for _ in range(2):  # the second a moment after the first, or at once
                children.append(subprocess.Popen([*skada_run.RUNNER, EXE, "--fight=strid.sqlite", "--new-fight"],
                                                 cwd=self.folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                                 stderr=subprocess.PIPE))
                time.sleep(rng.choice([0, 0, rng.uniform(0, 0.005)]))
            results = [(child.communicate(b"0\n", timeout=60), child.returncode) for child in children]
            with self.subTest(round=round):
                kept = []
                for (out, err), status in results:
                    self.assertEqual((status, err.decode()), (0, ""))
                    told = NEW_FIGHT.findall(out.decode())
                    self.assertEqual(len(told) + out.decode().count(ALREADY_NEW), 1, out.decode())
                    kept += told
                self.assertEqual(len(kept), 1)
                self.assertRegex(kept[0], KEPT_NAME)
                self.assertEqual(self.files(), sorted(["strid.sqlite", kept[0]]))
                copy = os.path.join(self.folder, kept[0])
                self.assertGreater(os.path.getsize(copy), 0)
                self.assertEqual(skada_run.run(EXE, [f"--fight={copy}", "--status"]).out, status_before)
                self.assertEqual(skada_run.run(EXE, [f"--fight={self.path}", "--status"]).text, "Inga stridande än.\n")
                os.remove(copy)

    def test_a_new_fight_on_a_full_disk_keeps_no_copy_and_leaves_the_fight_as_it_was(self):
        disk = tempfile.mkdtemp()
        self.addCleanup(os.rmdir, disk)
        if not mount_namespace_of_our_own():
            self.skipTest("needs a mount namespace of its own (root)")
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=2m", "tmpfs", disk], capture_output=True).returncode:
            self.skipTest("needs to mount a small tmpfs (root)")
        self.addCleanup(subprocess.run, ["umount", disk])
        path = os.path.join(disk, "strid.sqlite")
        self.assertEqual(skada_run.run(EXE, [f"--fight={path}"], hits_on([("Anna", 8), ("Bo", 6)])).status, 0)
        # Full but for 64 KiB: room to open the fight (its log's index takes 32 KiB), none for a copy.
        room = os.path.join(disk, "rum")
        with open(room, "wb") as file:
            file.write(bytes(64 * 1024))
        filler = os.path.join(disk, "fyllnad")
        descriptor = os.open(filler, os.O_WRONLY | os.O_CREAT)
        try:
            while os.write(descriptor, b"\0" * 1024):
                pass
        except OSError:  # the disk is full
            pass
        os.close(descriptor)
        os.remove(room)
        self.assertGreater(os.path.getsize(path), 64 * 1024)
        before = contents(path)
        status_before = skada_run.run(EXE, [f"--fight={path}", "--status"]).out
        for _ in range(2):  # and the second time alike: no name taken by the first
            done = skada_run.run(EXE, [f"--fight={path}", "--new-fight"], "0\n")
            self.assertEqual((done.status, done.err.decode(), done.out), (6, (
                f"skada: kunde inte spara i {path} (är disken full?). Det som sparades före detta finns kvar, det"
                " här sparades inte.\n"), b""))
            self.assertEqual(sorted(os.listdir(disk)), ["fyllnad", "strid.sqlite"])
            self.assertEqual(contents(path), before)
        os.remove(filler)
        self.assertEqual(skada_run.run(EXE, [f"--fight={path}", "--status"]).out, status_before)
        done = subprocess.run([EXE, "--fight=strid.sqlite", "--new-fight"], input=b"0\n", capture_output=True,
                              cwd=disk, timeout=60)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        kept, = NEW_FIGHT.findall(done.stdout.decode())
        self.assertRegex(kept, r"^strid-\d{8}-\d{6}\.sqlite$")
        self.assertEqual(skada_run.run(EXE, [f"--fight={os.path.join(disk, kept)}", "--status"]).out, status_before)


HOLDER = """
import fcntl, os, sys
descriptor = os.open(sys.argv[1], os.O_RDONLY)
fcntl.flock(descriptor, fcntl.LOCK_EX)
print("held", flush=True)
sys.stdin.read()
"""


class LeftoversOfAKilledMaker(Folder):
    def test_the_next_open_to_write_clears_what_no_running_process_holds(self):
        self.assertEqual(skada_run.run(EXE, [f"--fight={self.path}"], hits_on([("Anna", 1)])).status, 0)
        left = self.path + ".ny-0123456789abcdef"
        held = self.path + ".ny-fedcba9876543210"
        for made in (left, held):
            shutil.copyfile(self.path, made)
            with open(made + "-journal", "wb") as file:
                file.write(b"\xd9\xd5\x05\xf9\x20\xa1\x63\xd7" + bytes(504))
        # Not the fight's own, and not a maker's: left alone.
        strangers = [self.path + ".ny-0123", self.path + ".ny-0123456789abcdefx", self.path + ".nyckel"]
        for stranger in strangers:
            open(stranger, "wb").close()
        # A maker at work holds its file as the program does, with flock(2).
        holder = subprocess.Popen([sys.executable, "-c", HOLDER, held], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE)
        self.assertEqual(holder.stdout.readline(), b"held\n")
        everything = self.files()
        # A look leaves the folder as it is.
        self.assertEqual(skada_run.run(EXE, [f"--fight={self.path}", "--status"]).status, 0)
        self.assertEqual(self.files(), everything)
        done = skada_run.run(EXE, [f"--fight={self.path}"], typed(["1", "Anna"] + HIT + ["4"]))
        self.assertEqual((done.status, done.err), (0, b""))
        self.assertEqual(self.files(), sorted(os.path.basename(p) for p in
                                              [self.path, held, held + "-journal", *strangers]))
        holder.communicate(b"", timeout=30)
        # Let go, it goes at the next open to write: an undo.
        self.assertEqual(skada_run.run(EXE, [f"--fight={self.path}", "--undo", "Anna"]).status, 0)
        self.assertEqual(self.files(), sorted(os.path.basename(p) for p in [self.path, *strangers]))
        self.assertEqual(hits_by_name(self.path), [("Anna", 1)])

    def test_a_maker_killed_at_any_moment_leaves_nothing_after_the_next_hit(self):
        rng = random.Random(31)
        for number in range(20):
            path = os.path.join(self.folder, f"ny{number}.sqlite")
            if number % 2:  # a new fight's copy, else a new file
                self.assertEqual(skada_run.run(EXE, [f"--fight={path}"], hits_on([("Anna", 6)])).status, 0)
            child = subprocess.Popen([EXE, f"--fight={path}", *(["--new-fight"] if number % 2 else [])],
                                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0, 0.01))
            child.kill()
            child.wait()
            child.stdin.close()
            done = skada_run.run(EXE, [f"--fight={path}"], hits_on([("Bo", 1)]))
            with self.subTest(number=number):
                self.assertEqual((done.status, done.err), (0, b""))
                self.assertEqual([f for f in os.listdir(self.folder) if f.startswith(f"ny{number}.sqlite.ny-")], [])


if __name__ == "__main__":
    unittest.main()
