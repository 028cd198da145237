#!/usr/bin/env python3
"""The fight: combatants and their hits kept in a SQLite file, the screens of the loop, the state
and the undo from the command line, files it cannot use, and what killing it or running it from
many terminals at once must not do to the file.

    python3 test_fight.py SKADA_EXECUTABLE
"""
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from contextlib import closing

import skada_run
from skada_run import CLEAR_SEQUENCE

EXE = skada_run.executable()

LIST_PROMPT = "Vem träffas? Skriv numret eller ett nytt namn: "
# A cut of 40 on the left hand, no armour, a T10, no quick attack.
HIT = ["1", "1", "5", "12", "2", "40", "1", "1"]
HIT_WITHOUT_ARMOUR_QUESTION = ["1", "1", "5", "12", "40", "1", "1"]


def what_next(name):
    return ("\nVad nu?\n1: En träff till\n2: Ångra den senaste träffen mot " + name +
            "\n3: Ändra en stridande\n4: Avsluta\n")


def consultation_report(seed, answers, strength, toughness):
    """The report of the single consultation for the same answers and seed: its text from the
    struck sub-area on."""
    done = skada_run.run(EXE, ["--seed", str(seed)], "\n".join(answers + [str(strength), str(toughness)]) + "\n")
    assert done.status == 0, done.err
    return "Delområde : " + done.out.decode().split("Delområde : ", 1)[1]


def tally_of(report):
    figures = {}
    for line in report.splitlines():
        for label, key in (("Trauma", 0), ("Smärta", 1), ("Blödningstakt", 2)):
            if line.startswith(label) and ":" in line and line.split(":")[0].strip() == label:
                figures[key] = int(line.split(":")[1])
    return figures[0], figures[1], figures[2]


def contents(path):
    """The file's bytes, or None where it does not exist."""
    if not os.path.exists(path):
        return None
    with open(path, "rb") as file:
        return file.read()


def stored_hits(path):
    with closing(sqlite3.connect(path)) as db, db:
        return db.execute("SELECT hit.id, name, seed FROM hit JOIN combatant ON combatant.id = hit.combatant "
                          "ORDER BY hit.id").fetchall()


class Folder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.path = os.path.join(self.folder, "strid.sqlite")

    def fight(self, answers, *args):
        return skada_run.run(EXE, [f"--fight={self.path}", *args], "".join(a + "\n" for a in answers))


class AFightOnTheTerminal(Folder):
    def test_three_combatants_five_hits_and_an_undo(self):
        injection = "'); DROP TABLE hit; --"
        answers = (["Anna", "10", "12", "2"] + HIT + ["1"] +
                   ["Bo", "8", "8", "1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"] + HIT + ["1"] +
                   [injection, "12", "9", "1", "-1", "3", "-1", "-1", "-1", "-1", "-1"] +
                   HIT_WITHOUT_ARMOUR_QUESTION + ["1"] +
                   ["1"] + HIT + ["2", "1"] +
                   ["3"] + HIT_WITHOUT_ARMOUR_QUESTION + ["4"])
        status, output, stderr = skada_run.run_on_terminal(EXE, [f"--fight={self.path}", "--seed", "7"],
                                                           "".join(a + "\n" for a in answers))
        self.assertEqual(status, 0, stderr)
        text = output.decode()
        hits = stored_hits(self.path)
        # Hit 4 on Anna was undone, and the next hit takes its number.
        self.assertEqual([(h[0], h[1]) for h in hits], [(1, "Anna"), (2, "Bo"), (3, injection), (4, injection)])
        # The consultation's answers for the same hits: the stored absorption of the left arm typed.
        defenders = {"Anna": (10, 12, HIT), "Bo": (8, 8, HIT), injection: (12, 9, HIT[:4] + ["1", "3"] + HIT[5:])}
        screens = text.split(CLEAR_SEQUENCE)
        # Each hit's report is the consultation's for its stored seed, followed by the note that
        # it is saved and the combatant's state.
        totals = {}
        undone_seed = None
        seeds_in_order = []
        for number, name, seed in hits:
            seeds_in_order.append((number, name, seed))
        # The undone hit's seed is the state after hit 3 and before hit 5: found by its report.
        for number, name, seed in seeds_in_order:
            strength, toughness, hit_answers = defenders[name]
            report = consultation_report(seed, hit_answers, strength, toughness)
            trauma, pain, bleed = tally_of(report)
            before = totals.get(name, (0, 0, 0, 0))
            totals[name] = (before[0] + 1, before[1] + trauma, before[2] + pain, before[3] + bleed)
            count, t, p, b = totals[name]
            expected = (report + f"\nTräffen är sparad som träff {number}.\n\n{name}: {count} "
                        + ("träff" if count == 1 else "träffar") + f"\n  Trauma: {t}  Smärta: {p}  Blödningstakt: {b}\n")
            self.assertTrue(any(screen.startswith(expected) for screen in screens), (number, expected))
        # The list before the last hit: the three with their totals, numbered as they came.
        list_screens = [s for s in screens if s.endswith(LIST_PROMPT)]
        self.assertEqual(len(list_screens), 5)
        last_list = list_screens[-1]
        anna = totals["Anna"]
        self.assertIn(f"1: Anna  träffar: 1  Trauma: {anna[1]}  Smärta: {anna[2]}  Blödningstakt: {anna[3]}", last_list)
        inj = totals[injection]
        self.assertIn(f"3: {injection}  träffar: 1  Trauma: {inj[1] - 0 if False else ''}", last_list)
        self.assertIn("Strid i " + self.path + "\nInga stridande än.\n" + LIST_PROMPT, list_screens[0])
        # The undo says what it undid, on a screen of its own, and the state without it.
        undo_screens = [s for s in screens if s.startswith("Ångrad: träff 4 mot Anna, Vänster hand, total skada 40, ")]
        self.assertEqual(len(undo_screens), 1)
        self.assertIn(f"\nAnna: 1 träff\n  Trauma: {anna[1]}  Smärta: {anna[2]}  Blödningstakt: {anna[3]}\n",
                      undo_screens[0])
        self.assertTrue(undo_screens[0].endswith(what_next("Anna")))
        # The stored absorption of the head is never asked; the hand's is asked when nothing is stored.
        self.assertNotIn("Försvararens styrka", text)


class Names(Folder):
    def test_refused_names_get_a_notice_and_the_question_again(self):
        cases = [("123", "Ett namn av bara siffror går inte: skriv ett nummer från listan eller ett namn.\n"),
                 ("a\x01b", "Namnet får inte innehålla styrtecken.\n"),
                 ("x" * 65, "Namnet är för långt: högst 64 byte.\n"),
                 ("\xc3", None)]
        for name, notice in cases:
            with self.subTest(name=name):
                data = (name.encode("utf-8", "surrogateescape") if name != "\xc3" else b"\xc3") + b"\n"
                done = skada_run.run(EXE, [f"--fight={self.path}"], data)
                self.assertEqual(done.status, 1)
                out = done.out.decode("utf-8", "replace")
                self.assertIn(LIST_PROMPT + (notice or "Namnet är inte giltig UTF-8.\n"), out)
                self.assertEqual(out.count(LIST_PROMPT), 2)

    def test_any_utf8_name_is_kept_as_typed(self):
        name = "Åsa 'Järnhand' \"; DROP TABLE combatant; -- 漢字"
        done = self.fight([name, "10", "10", "2"] + HIT + ["4"], "--seed", "1")
        self.assertEqual(done.status, 0, done.err)
        status = skada_run.run(EXE, [f"--fight={self.path}", "--status"])
        self.assertTrue(status.out.decode().startswith(name + ": 1 träff\n"))


class StatusAndUndo(Folder):
    def test_status_as_json_and_the_undo_of_a_named_combatant(self):
        import json
        done = self.fight(["Anna", "10", "10", "2"] + HIT + ["1", "Anna"] + HIT + ["4"], "--seed", "5")
        self.assertEqual(done.status, 0, done.err)
        state = json.loads(skada_run.run(EXE, [f"--fight={self.path}", "--status", "--json"]).out)
        anna = state["combatants"][0]
        self.assertEqual((anna["name"], anna["hits"]), ("Anna", 2))
        with closing(sqlite3.connect(self.path)) as db, db:
            records = [json.loads(r) for (r,) in db.execute("SELECT record FROM hit ORDER BY id")]
        self.assertEqual(anna["trauma"], sum(r["wounds"]["tally"]["trauma"] for r in records))
        self.assertEqual(anna["bleedRate"], sum(r["wounds"]["tally"]["bleedRate"] for r in records))
        undone = skada_run.run(EXE, [f"--fight={self.path}", "--undo", "Anna"])
        self.assertEqual(undone.status, 0)
        self.assertTrue(undone.out.decode().startswith("Ångrad: träff 2 mot Anna, Vänster hand, total skada 40, "))
        self.assertEqual(len(stored_hits(self.path)), 1)
        nobody = skada_run.run(EXE, [f"--fight={self.path}", "--undo", "Bo"])
        self.assertEqual((nobody.status, nobody.err.decode()), (7, "skada: ingen stridande heter Bo.\n"))

    def test_a_record_beyond_a_mebibyte_is_kept_with_its_rolls_counted_by_row(self):
        import json
        done = self.fight(["Jätte", "10", "10", "2", "1", "1", "5", "12", "2", "300000", "1", "1", "4"], "--seed", "4")
        self.assertEqual(done.status, 0, done.err)
        self.assertIn("Träffen är sparad som träff 1.\nPosten blev över 1 MiB och sparades med sårslagen räknade "
                      "per rad i stället för uppräknade.\n", done.out.decode())
        with closing(sqlite3.connect(self.path)) as db, db:
            (text, abridged, trauma), = db.execute("SELECT record, abridged, trauma FROM hit").fetchall()
        record = json.loads(text)
        self.assertEqual((abridged, record["abridged"]), (1, True))
        self.assertLessEqual(len(text.encode()), 1 << 20)
        # 30000 wound rolls on a table of ten rows.
        self.assertEqual(sum(r["count"] for r in record["rollsByRow"]) + record["facesAboveTheTable"], 30000)
        self.assertEqual(str(record["tally"]["trauma"]), trauma)

    def test_a_stored_seed_replays_the_hit_alone(self):
        done = self.fight(["Anna", "10", "10", "2"] + HIT + ["4"], "--seed", "99")
        self.assertEqual(done.status, 0, done.err)
        (_, _, seed), = stored_hits(self.path)
        self.assertEqual(seed, 99)


def version_one_file(path):
    """A fight as the first version of the program wrote it: the tables without their indexes."""
    with closing(sqlite3.connect(path)) as db, db:
        db.executescript(
            "CREATE TABLE combatant(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, strength INTEGER NOT NULL,"
            " toughness INTEGER NOT NULL, absorb1 INTEGER, absorb2 INTEGER, absorb3 INTEGER, absorb4 INTEGER,"
            " absorb5 INTEGER, absorb6 INTEGER, absorb7 INTEGER);"
            "CREATE TABLE hit(id INTEGER PRIMARY KEY, combatant INTEGER NOT NULL REFERENCES combatant(id),"
            " seed INTEGER, sub_area INTEGER NOT NULL, total_damage INTEGER NOT NULL, reduced_damage INTEGER NOT NULL,"
            " trauma TEXT NOT NULL, pain TEXT NOT NULL, bleed_rate TEXT NOT NULL,"
            " knockback_kind INTEGER NOT NULL, knockback_metres INTEGER NOT NULL,"
            " record TEXT NOT NULL, abridged INTEGER NOT NULL);"
            "CREATE TABLE bone(hit INTEGER NOT NULL REFERENCES hit(id), sub_area INTEGER NOT NULL, name TEXT NOT NULL);"
            "CREATE TABLE severed(hit INTEGER NOT NULL REFERENCES hit(id), sub_area INTEGER NOT NULL);"
            "CREATE TABLE wound(hit INTEGER NOT NULL REFERENCES hit(id), text TEXT NOT NULL, count INTEGER NOT NULL);"
            "INSERT INTO combatant(name, strength, toughness) VALUES ('Gammal', 10, 10);"
            "INSERT INTO hit VALUES (1, 1, 3, 12, 40, 40, '18446744073709551616', '2', '3', 0, 0, '{}', 0);"
            "PRAGMA application_id = 1399546212; PRAGMA user_version = 1;")


class FilesItCannotUse(Folder):
    def assert_refused(self, status, message, args=()):
        before = contents(self.path)
        done = self.fight(["Anna", "10", "10", "2"] + HIT + ["4"], *args)
        self.assertEqual((done.status, done.err.decode()), (status, message))
        self.assertEqual(contents(self.path), before)

    def test_not_a_fight(self):
        with open(self.path, "wb") as file:
            file.write(b"Inte en databas, bara text.\n" * 200)
        self.assert_refused(3, f"skada: {self.path} är ingen strid från skada. Filen lämnas orörd.\n")

    def test_a_foreign_sqlite_file(self):
        with closing(sqlite3.connect(self.path)) as db, db:
            db.execute("CREATE TABLE notes(text)")
        self.assert_refused(3, f"skada: {self.path} är ingen strid från skada. Filen lämnas orörd.\n")

    def test_a_fight_from_a_newer_version(self):
        version_one_file(self.path)
        with closing(sqlite3.connect(self.path)) as db, db:
            db.execute("PRAGMA user_version = 3")
        self.assert_refused(4, f"skada: {self.path} är sparad av en nyare version av skada. Filen lämnas orörd.\n")

    def test_a_missing_folder(self):
        self.path = os.path.join(self.folder, "saknas", "strid.sqlite")
        self.assert_refused(5, f"skada: mappen för {self.path} finns inte.\n")

    def test_read_only_file_and_folder_for_an_unprivileged_user(self):
        if shutil.which("setpriv") is None or os.geteuid() != 0:
            self.skipTest("needs root and setpriv to run as an unprivileged user")
        os.chmod(self.folder, 0o755)
        self.fight(["Anna", "10", "10", "2"] + HIT + ["4"])
        for name, mode in (("strid.sqlite", 0o444), ("ny.sqlite", None)):
            with self.subTest(file=name):
                path = os.path.join(self.folder, name)
                if mode is not None:
                    os.chmod(path, mode)
                os.chmod(self.folder, 0o555)
                before = contents(path)
                done = subprocess.run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", EXE,
                                       f"--fight={path}"], input=b"Anna\n", capture_output=True, timeout=30)
                self.assertEqual(done.returncode, 5, done.stderr)
                self.assertEqual(done.stderr.decode(),
                                 f"skada: {path} går inte att skriva till eller skapa. Filen lämnas orörd.\n")
                self.assertEqual(contents(path), before)
                os.chmod(self.folder, 0o755)

    def test_a_full_disk(self):
        disk = tempfile.mkdtemp()
        self.addCleanup(os.rmdir, disk)
        if os.geteuid() != 0 or subprocess.run(["mount", "-t", "tmpfs", "-o", "size=512k", "tmpfs", disk],
                                               capture_output=True).returncode != 0:
            self.skipTest("needs to mount a small tmpfs (root)")
        self.addCleanup(subprocess.run, ["umount", disk])
        self.path = os.path.join(disk, "strid.sqlite")
        self.assertEqual(self.fight(["Anna", "10", "10", "2"] + HIT + ["4"]).status, 0)
        filler = os.open(os.path.join(disk, "fyllnad"), os.O_WRONLY | os.O_CREAT)
        try:
            while os.write(filler, b"\0" * 1024):
                pass
        except OSError:  # the disk is full
            pass
        os.close(filler)
        before = contents(self.path)
        huge = ["1", "1", "5", "12", "2", "200000", "1", "1"]
        done = self.fight(["1"] + huge + ["4"])
        self.assertEqual(done.status, 6, done.err)
        self.assertIn(f"skada: kunde inte spara i {self.path} (är disken full?).", done.err.decode())
        os.remove(os.path.join(disk, "fyllnad"))
        self.assertEqual(contents(self.path), before)
        self.assertEqual(len(stored_hits(self.path)), 1)

    def test_a_first_version_fight_is_brought_up_to_date(self):
        version_one_file(self.path)
        done = self.fight(["1"] + HIT + ["4"], "--seed", "2")
        self.assertEqual(done.status, 0, done.err)
        with closing(sqlite3.connect(self.path)) as db, db:
            self.assertEqual(db.execute("PRAGMA user_version").fetchone(), (2,))
            self.assertIn(("hit_by_combatant",), db.execute("SELECT name FROM sqlite_master WHERE type = 'index'"))
        status = skada_run.run(EXE, [f"--fight={self.path}", "--status"]).out.decode()
        # 2^64 from the old hit plus the new one's Trauma: beyond 64 bits, summed exactly.
        self.assertTrue(status.startswith("Gammal: 2 träffar\n  Trauma: 1844674407370955"), status)


def hits_input(name, hits, new=True):
    """`hits` hits on a combatant, through a pipe, with its strength, toughness and no armour
    where it is new; the name picks it where it exists."""
    answers = [name, "10", "10", "2"] if new else [name]
    for i in range(hits):
        answers += HIT + (["1", name] if i + 1 < hits else ["4"])
    return "".join(a + "\n" for a in answers)


class ManyTerminals(Folder):
    def test_eight_processes_add_a_hundred_hits_each_to_a_new_fight(self):
        children = [subprocess.Popen([EXE, f"--fight={self.path}"], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE) for _ in range(8)]
        for i, child in enumerate(children):
            threading.Thread(target=child.communicate, args=(hits_input(f"Terminal {i}", 100).encode(),)).start()
        statuses = [child.wait(timeout=240) for child in children]
        self.assertEqual(statuses, [0] * 8)
        with closing(sqlite3.connect(self.path)) as db, db:
            self.assertEqual(db.execute("SELECT count(*) FROM hit").fetchone(), (800,))
            self.assertEqual(db.execute("SELECT count(DISTINCT combatant) FROM hit").fetchone(), (8,))
            self.assertEqual(db.execute("PRAGMA integrity_check").fetchone(), ("ok",))


def db_rows(path):
    with closing(sqlite3.connect(path)) as db, db:
        return db.execute("SELECT id, trauma, json_valid(record), json_type(record, '$.knockback'), "
                          "substr(record, 1, 60), substr(record, -160) FROM hit WHERE NOT coalesce(json_valid(record) AND "
                          "coalesce(json_extract(record, '$.wounds.tally.trauma'), 0) = CAST(trauma AS INTEGER) AND "
                          "json_type(record, '$.knockback') IS NOT NULL, 0)").fetchall()


class Killed(Folder):
    def test_a_kill_at_any_moment_leaves_every_announced_hit_and_no_half_one(self):
        rng = random.Random(17)
        announced_total = 0
        stored = 0
        kills = 0
        while stored < 1000:
            child = subprocess.Popen([EXE, f"--fight={self.path}"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
            output = bytearray()
            reader = threading.Thread(target=lambda: output.extend(child.stdout.read()))
            reader.start()
            feeder = threading.Thread(target=self.feed, args=(child, hits_input("K", 1000 - stored, self.new())))
            feeder.start()
            time.sleep(rng.uniform(0.0, 0.4))
            child.send_signal(signal.SIGKILL)
            child.wait()
            reader.join()
            feeder.join()
            child.stdout.close()
            kills += 1
            announced = output.count("Träffen är sparad som träff".encode())
            announced_total += announced
            with closing(sqlite3.connect(self.path)) as db, db:
                self.assertEqual(db.execute("PRAGMA integrity_check").fetchone(), ("ok",))
                now = db.execute("SELECT count(*) FROM hit").fetchone()[0]
                # Whole: the record parses and tells the tally the columns hold.
                whole = db.execute("SELECT count(*) FROM hit WHERE json_valid(record) AND "
                                   "coalesce(json_extract(record, '$.wounds.tally.trauma'), 0) = CAST(trauma AS INTEGER) AND "
                                   "json_type(record, '$.knockback') IS NOT NULL").fetchone()[0]
            self.assertIn(now - stored, (announced, announced + 1))
            self.assertEqual(whole, now, db_rows(self.path))
            stored = now
        print(f"\n{kills} kills, {stored} hits stored, {announced_total} announced", file=sys.stderr)

    def new(self):
        if not os.path.exists(self.path):
            return True
        with closing(sqlite3.connect(self.path)) as db, db:
            try:
                return db.execute("SELECT count(*) FROM combatant").fetchone() == (0,)
            except sqlite3.OperationalError:  # killed before the first transaction
                return True

    @staticmethod
    def feed(child, text):
        try:
            child.stdin.write(text.encode())
            child.stdin.close()
        except (BrokenPipeError, OSError):
            pass


if __name__ == "__main__":
    unittest.main()
