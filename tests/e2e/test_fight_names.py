#!/usr/bin/env python3
"""A combatant's name as the fight sees it: one name however its letters were typed and whatever
their case, the list's columns aligned whatever characters the names hold, and a file of an
earlier version whose names differ only in how their letters were typed, opened, played on and
undone.

    python3 test_fight_names.py SKADA_EXECUTABLE
"""
import os
import shutil
import sqlite3
import sys
import tempfile
import unicodedata
import unittest
from contextlib import closing

import skada_run

EXE = skada_run.executable()

LIST_PROMPT = "Vem träffas? Skriv numret eller ett nytt namn: "
# A cut of 40 on the left hand, no armour, a T10, no quick attack.
HIT = ["1", "1", "5", "12", "2", "40", "1", "1"]
PRECOMPOSED = "\u00c5sa"  # Å as one character
DECOMPOSED = "A\u030asa"  # A and a ring above
ANGSTROM = "\u212bsa"  # the Ångström sign
ISOLATES = "Li" + "\u2066" * 12  # twelve first strong isolates, which show nothing
ROCKETS = "\U0001f680" * 10  # twenty columns


def shown_columns(text):
    """What a terminal gives `text`: none for a mark on the letter before or a format character,
    two for an East Asian wide character, one for anything else."""
    def width(c):
        if unicodedata.category(c) in ("Mn", "Me", "Cf"):
            return 0
        return 2 if unicodedata.east_asian_width(c) in "WF" else 1
    return sum(width(c) for c in text)


def row(number, name, hits, trauma, pain, bleed_rate):
    """A row of the list: the name in its 28 columns, the figures right-aligned under their heads
    (Träffar 7, Trauma 6, Smärta 6, Blödnings-/takt 10, Brutna ben 6, Avhuggna delar 8)."""
    return (f"{number:>2} " + name + " " * (28 - shown_columns(name)) +
            f" {hits:>7} {trauma:>6} {pain:>6} {bleed_rate:>10} {0:>6} {0:>8}")


def fight_of_version_4(path, people):
    """A fight as version 4 of the program wrote it: names kept as typed, each key the name with
    its letters of ASCII, Latin-1 and Latin Extended-A in lower case. `people` are (name, hits);
    each hit a Trauma of 5, Pain 1, bleeding 7 and a flesh wound, its knockback none."""
    with closing(sqlite3.connect(path)) as db, db:
        db.executescript(
            "CREATE TABLE combatant(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, strength INTEGER NOT NULL,"
            " toughness INTEGER NOT NULL, absorb1 INTEGER, absorb2 INTEGER, absorb3 INTEGER, absorb4 INTEGER,"
            " absorb5 INTEGER, absorb6 INTEGER, absorb7 INTEGER, hits INTEGER NOT NULL DEFAULT 0,"
            " trauma TEXT NOT NULL DEFAULT '0', pain TEXT NOT NULL DEFAULT '0',"
            " bleed_rate TEXT NOT NULL DEFAULT '0', broken_bones INTEGER NOT NULL DEFAULT 0,"
            " severed_parts INTEGER NOT NULL DEFAULT 0, wound_lines INTEGER NOT NULL DEFAULT 0,"
            " name_key TEXT NOT NULL DEFAULT '');"
            "CREATE TABLE bone(hit INTEGER NOT NULL REFERENCES hit(id), sub_area INTEGER NOT NULL, name TEXT NOT NULL);"
            "CREATE TABLE severed(hit INTEGER NOT NULL REFERENCES hit(id), sub_area INTEGER NOT NULL);"
            "CREATE TABLE wound(hit INTEGER NOT NULL REFERENCES hit(id), text TEXT NOT NULL, count INTEGER NOT NULL);"
            "CREATE INDEX bone_by_hit ON bone(hit); CREATE INDEX severed_by_hit ON severed(hit);"
            "CREATE INDEX wound_by_hit ON wound(hit);"
            "CREATE TABLE hit(id INTEGER PRIMARY KEY AUTOINCREMENT, combatant INTEGER NOT NULL REFERENCES combatant(id),"
            " seed INTEGER, sub_area INTEGER NOT NULL, total_damage INTEGER NOT NULL, reduced_damage INTEGER NOT NULL,"
            " trauma TEXT NOT NULL, pain TEXT NOT NULL, bleed_rate TEXT NOT NULL,"
            " knockback_kind INTEGER NOT NULL, knockback_metres INTEGER NOT NULL,"
            " record TEXT NOT NULL, abridged INTEGER NOT NULL);"
            "CREATE INDEX hit_by_combatant ON hit(combatant, id, trauma, pain, bleed_rate, knockback_kind,"
            " knockback_metres);"
            "CREATE INDEX combatant_by_key ON combatant(name_key);"
            "PRAGMA application_id = 1399546212; PRAGMA user_version = 4;")
        for name, hits in people:
            combatant = db.execute(
                "INSERT INTO combatant(name, strength, toughness, hits, trauma, pain, bleed_rate, wound_lines,"
                " name_key) VALUES (?, 10, 10, ?, ?, ?, ?, ?, ?)",
                (name, hits, str(5 * hits), str(hits), str(7 * hits), hits,
                 "".join(c.lower() if ord(c) < 0x180 and c != "\u0130" else c for c in name))).lastrowid
            for _ in range(hits):
                hit = db.execute("INSERT INTO hit(combatant, seed, sub_area, total_damage, reduced_damage, trauma,"
                                 " pain, bleed_rate, knockback_kind, knockback_metres, record, abridged)"
                                 " VALUES (?, 1, 12, 40, 40, '5', '1', '7', 0, 0, '{}', 0)", (combatant,)).lastrowid
                db.execute("INSERT INTO wound VALUES (?, 'Köttsår.', 1)", (hit,))


class Folder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.path = os.path.join(self.folder, "strid.sqlite")

    def fight(self, answers, *args):
        return skada_run.run(EXE, [f"--fight={self.path}", *args], "".join(a + "\n" for a in answers))

    def status(self):
        done = skada_run.run(EXE, [f"--fight={self.path}", "--status"])
        self.assertEqual(done.status, 0, done.err)
        return done.text

    def names(self):
        """Each combatant's name and key as the file keeps them, in the order they were added."""
        with closing(sqlite3.connect(self.path)) as db, db:
            return db.execute("SELECT name, name_key FROM combatant ORDER BY id").fetchall()

    def listed(self):
        """The rows of the list as the fight's first screen shows them on a pipe."""
        done = self.fight([])
        self.assertEqual(done.status, 0, done.err)
        screen = done.text
        self.assertIn("\n\n0: Avsluta\n" + LIST_PROMPT + "\nStriden är sparad i ", screen)
        lines = screen.split("\n")
        for line in lines:
            self.assertLessEqual(shown_columns(line), 80, line)
        return lines[3:lines.index("")]  # below the path and the two lines of heads


class OneName(Folder):
    def test_a_name_is_one_however_its_letters_were_typed_and_whatever_their_case(self):
        # Typed first as A and a ring above, it is kept with Å as one character; the Ångström
        # sign and the capitals are the same name.
        typed = [DECOMPOSED, "10", "10", "2"] + HIT
        for again in (PRECOMPOSED, ANGSTROM, "\u00c5SA"):
            typed += ["1", again] + HIT
        done = self.fight(typed + ["4"], "--seed", "1")
        self.assertEqual(done.status, 0, done.err)
        self.assertEqual(done.text.count("Styrka: "), 1, "one combatant, asked for once")
        self.assertEqual(self.names(), [(PRECOMPOSED, "\u00e5sa")])
        status = self.status()
        self.assertTrue(status.startswith(PRECOMPOSED + ": 4 träffar\n"), status)
        self.assertEqual([line for line in status.split("\n") if line and not line.startswith(" ")],
                         [PRECOMPOSED + ": 4 träffar"])
        # Picked for an undo by a name typed either way.
        for name, left in ((ANGSTROM, 3), (DECOMPOSED.upper(), 2)):
            undone = skada_run.run(EXE, [f"--fight={self.path}", "--undo", name])
            self.assertEqual(undone.status, 0, undone.err)
            self.assertTrue(self.status().startswith(f"{PRECOMPOSED}: {left} träffar\n"))

    def test_the_lists_columns_stand_aligned_whatever_characters_the_names_hold(self):
        for name in (ROCKETS, PRECOMPOSED, "漢字"):
            # Made, then the input ends at the hit's first question: kept without hits.
            self.fight([name, "10", "10", "2"])
        self.assertEqual(self.listed(), [row(1, ROCKETS, 0, 0, 0, 0), row(2, PRECOMPOSED, 0, 0, 0, 0),
                                         row(3, "漢字", 0, 0, 0, 0)])
        self.assertEqual(row(1, ROCKETS, 0, 0, 0, 0),
                         " 1 " + ROCKETS + " " * 8 + "       0      0      0          0      0        0")


class AFileOfVersion4(Folder):
    def test_names_that_are_one_in_nfc_stay_two_the_later_told_apart_by_a_number(self):
        fight_of_version_4(self.path, [(PRECOMPOSED, 1), (DECOMPOSED, 1), (ISOLATES, 0),
                                       (PRECOMPOSED + " (2)", 0), (ANGSTROM, 0), ("Straße", 0), ("STRASSE", 0)])
        # A look reads it as it is: the names as they were typed.
        looked = [line.split(":")[0] for line in self.status().split("\n") if line and not line.startswith(" ")]
        self.assertEqual(looked, [PRECOMPOSED, DECOMPOSED, ISOLATES, PRECOMPOSED + " (2)", ANGSTROM, "Straße", "STRASSE"])
        with closing(sqlite3.connect(self.path)) as db, db:
            self.assertEqual(db.execute("PRAGMA user_version").fetchone(), (4,))
        # Opened to write it is brought up to date: the first added keeps the name, the later
        # ones get the first number no name has; a name of isolates is kept as it was, and so are
        # two names that differ in case alone, now with one key.
        kept = [PRECOMPOSED, PRECOMPOSED + " (3)", ISOLATES, PRECOMPOSED + " (2)", PRECOMPOSED + " (4)", "Straße",
                "STRASSE"]
        self.assertEqual(self.listed(), [row(1, kept[0], 1, 5, 1, 7), row(2, kept[1], 1, 5, 1, 7),
                                         row(3, ISOLATES, 0, 0, 0, 0), row(4, kept[3], 0, 0, 0, 0),
                                         row(5, kept[4], 0, 0, 0, 0), row(6, "Straße", 0, 0, 0, 0),
                                         row(7, "STRASSE", 0, 0, 0, 0)])
        self.assertEqual(self.names(), [(name, unicodedata.normalize("NFC", name.casefold())) for name in kept])
        with closing(sqlite3.connect(self.path)) as db, db:
            self.assertEqual(db.execute("PRAGMA user_version").fetchone(), (6,))
        # Played on: a hit on the second, picked by its number, then by its new name typed with
        # A and a ring above.
        done = self.fight(["2"] + HIT + ["1", "A\u030asa (3)"] + HIT + ["4"], "--seed", "3")
        self.assertEqual(done.status, 0, done.err)
        self.assertIn("\n" + kept[1] + ": 3 träffar\n", "\n" + self.status())
        self.assertIn("\n" + PRECOMPOSED + ": 1 träff\n", "\n" + self.status())
        # And undone, each by its name: the exact name first, where two have one key.
        for name, line in ((PRECOMPOSED + " (3)", kept[1] + ": 2 träffar\n"), (PRECOMPOSED, PRECOMPOSED + ": 0 träffar\n")):
            undone = skada_run.run(EXE, [f"--fight={self.path}", "--undo", name])
            self.assertEqual(undone.status, 0, undone.err)
            self.assertIn("\n" + line, "\n" + self.status())
        self.assertIn("\n" + kept[1] + ": 2 träffar\n", "\n" + self.status())


if __name__ == "__main__":
    unittest.main()
