#!/usr/bin/env python3
"""Makes the seeds of the fight fuzzer in fuzz/fight_corpus/: real fights played by the program
through a pipe, and copies of them edited with SQL the way a damaged or hand-edited file looks.

    fuzz/make_fight_seeds.py [SKADA]     (SKADA: the built program, build/release/skada by default)

The seeds it makes are written over; the other files there (inputs the fuzzer once failed on) stay.
Each seed is the fuzzer's four bytes of choice, its typed answers and a fight's file (see
fuzz/fight_fuzzer.cpp). The files are packed into pages of 512 bytes, so that a fight of a few hits
is a few kilobytes the fuzzer can mutate."""
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
from contextlib import closing

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKADA = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release", "skada")
CORPUS = os.path.join(ROOT, "fuzz", "fight_corpus")

# A cut, not lethal, at the left hand (sub-area typed), no armour, damage 40, without aim points or
# a quick attack.
CUT = ["1", "1", "5", "12", "2", "40", "1", "1"]
# A crushing blow at a normal roll, no armour, damage 25.
CRUSH = ["2", "1", "2", "25", "1", "1"]
# A stab at a high roll, no armour, its damage of dice (3 dice, +2), with aim points.
STAB = ["3", "2", "2", "0", "3", "2", "2", "1"]
NEW = ["10", "10", "2"]  # a new combatant's strength, toughness, and no armour kept

# The fuzzer's first byte: what lies at the path, own dice, an undo in the loop, how the combatant is picked.
FILE, NOTHING, FOLDER = 0, 2, 3
OWN_DICE, UNDO_IN_LOOP = 4, 8
BY_NUMBER, BY_NAME, NEW_NAME = 0, 16, 32
# What a second terminal does on the same file, before the hit's terminal's question AT (from 0,
# the seed's byte shifted by 3): a hit on the combatant struck, --undo of it, or its removal (an
# odd seed) or a new fight.
OTHER_HIT, OTHER_UNDO, OTHER_REMOVES_OR_STARTS_ANEW = 64, 128, 192


def other_at(question, odd=False):
    return question << 3 | (1 if odd else 0)


def play(path, answers, *args):
    done = subprocess.run([SKADA, f"--fight={path}", *args], input="".join(a + "\n" for a in answers).encode(),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        sys.stderr.write(done.stdout.decode()[-3000:] + done.stderr.decode())
    return done.returncode


def pack(path, wal=True):
    """Pages of 512 bytes, in WAL mode as the program leaves its files (or in rollback-journal mode)."""
    with closing(sqlite3.connect(path, isolation_level=None)) as db:
        db.execute("PRAGMA journal_mode = DELETE")
        db.execute("PRAGMA page_size = 512")
        db.execute("VACUUM")
        if wal:
            db.execute("PRAGMA journal_mode = WAL")


def seed(name, file_bytes, choice=FILE | BY_NUMBER, which=0, seed_byte=0, answers=()):
    typed = "\n".join(answers).encode()
    assert len(typed) < 256 and all(len(a) <= 5 for a in answers), name
    with open(os.path.join(CORPUS, name), "wb") as out:
        out.write(bytes([choice, which, seed_byte, len(typed)]) + typed + file_bytes)


def contents(path):
    with open(path, "rb") as f:
        return f.read()


def edited(base, folder, statements, wal=True):
    path = os.path.join(folder, "edited.sqlite")
    shutil.copyfile(base, path)
    with closing(sqlite3.connect(path, isolation_level=None)) as db:
        for statement in statements:
            db.execute(statement)
    pack(path, wal)
    data = contents(path)
    os.remove(path)
    return data


MOST_SUM = 2 ** 127 - 1
# Each edit of a real fight: a value this program never writes, or one at the edge of what it does.
EDITS = {
    # Tallies: huge, at the edges of one hit's and of a sum's range, negative, not numbers.
    "sum_trauma_60_nines": [f"UPDATE combatant SET trauma = '{'9' * 60}'"],
    "sum_trauma_most": [f"UPDATE combatant SET trauma = '{MOST_SUM}', pain = '-{MOST_SUM}'"],
    "sum_past_most": [f"UPDATE combatant SET bleed_rate = '{MOST_SUM + 1}'"],
    "hit_trauma_2_110": [f"UPDATE hit SET trauma = '{2 ** 110}'"],
    "hit_trauma_below_2_110": [f"UPDATE hit SET trauma = '{2 ** 110 - 1}', pain = '-{2 ** 110 - 1}'"],
    "negative_tallies": ["UPDATE hit SET pain = '-3'", "UPDATE combatant SET pain = '-3'"],
    "tally_not_a_number": ["UPDATE combatant SET pain = '12x4'"],
    "tally_empty": ["UPDATE combatant SET bleed_rate = ''"],
    "tally_minus_alone": ["UPDATE hit SET bleed_rate = '-'"],
    "tally_plus_sign": ["UPDATE combatant SET trauma = '+5'"],
    "tally_space": ["UPDATE hit SET trauma = ' 5'"],
    "tally_blob": ["UPDATE combatant SET trauma = x'35'"],
    "tally_real": ["UPDATE hit SET pain = 5.5"],
    "damage_not_a_number": ["UPDATE hit SET total_damage = 'mycket'"],
    "damage_past_2_51": [f"UPDATE hit SET total_damage = {2 ** 51 + 1}, reduced_damage = -{2 ** 51 + 1}"],
    # Texts: not UTF-8, escape sequences, line breaks, C1 controls, empty, too long, digits only.
    "name_not_utf8": ["UPDATE combatant SET name = CAST(x'ff41' AS TEXT) WHERE id = 1"],
    "name_escape": ["UPDATE combatant SET name = 'Anna' || char(27) || '[2J' WHERE id = 1"],
    "name_line_break": ["UPDATE combatant SET name = 'An' || char(10) || 'na' WHERE id = 1"],
    "name_c1_csi": ["UPDATE combatant SET name = 'Anna' || char(155) || '31m' WHERE id = 1"],
    "name_empty": ["UPDATE combatant SET name = '' WHERE id = 1"],
    "name_65_bytes": ["UPDATE combatant SET name = '" + "å" * 32 + "x' WHERE id = 1"],
    "name_64_bytes": ["UPDATE combatant SET name = '" + "å" * 32 + "' WHERE id = 1"],
    "name_digits": ["UPDATE combatant SET name = '123' WHERE id = 1"],
    "wound_escape": ["UPDATE wound SET text = 'Sår' || char(27) || ']0;titel' || char(7)"],
    "wound_overlong_utf8": ["UPDATE wound SET text = CAST(x'c0af' AS TEXT)"],
    "wound_two_lines": ["UPDATE wound SET text = 'rad ett' || char(10) || 'rad två'"],
    "wound_empty": ["UPDATE wound SET text = ''"],
    "bone_empty": ["UPDATE bone SET name = ''"],
    "bone_escape": ["UPDATE bone SET name = char(27) || 'c'"],
    # Sub-areas and ids out of range, rows that belong to nothing.
    "bone_sub_area_27": ["UPDATE bone SET sub_area = 27"],
    "bone_sub_area_0": ["UPDATE bone SET sub_area = 0"],
    "severed_sub_area_negative": ["UPDATE severed SET sub_area = -1"],
    "hit_sub_area_27": ["UPDATE hit SET sub_area = 27"],
    "hit_sub_area_0": ["UPDATE hit SET sub_area = 0"],
    "hit_id_2_63": [f"UPDATE {t} SET hit = {2 ** 63 - 1} WHERE hit = 1" for t in ("bone", "severed", "wound")]
    + [f"UPDATE hit SET id = {2 ** 63 - 1} WHERE id = 1"],
    "hit_id_past_2_53": [f"UPDATE {t} SET hit = {2 ** 53 + 1} WHERE hit = 2" for t in ("bone", "severed", "wound")]
    + [f"UPDATE hit SET id = {2 ** 53 + 1} WHERE id = 2"],
    "hit_id_negative": [f"UPDATE {t} SET hit = -7 WHERE hit = 1" for t in ("bone", "severed", "wound")]
    + ["UPDATE hit SET id = -7 WHERE id = 1"],
    "wound_of_no_hit": ["UPDATE wound SET hit = 12345"],
    "hit_of_no_combatant": ["UPDATE hit SET combatant = 99"],
    "combatant_id_negative": ["UPDATE hit SET combatant = -1 WHERE combatant = 1",
                              "UPDATE combatant SET id = -1 WHERE id = 1"],
    "wound_count_0": ["UPDATE wound SET count = 0"],
    "wound_count_2_48": [f"UPDATE wound SET count = {2 ** 48}"],
    "knockback_kind_3": ["UPDATE hit SET knockback_kind = 3"],
    "knockback_metres_negative": ["UPDATE hit SET knockback_metres = -1"],
    "strength_past_32_bits": [f"UPDATE combatant SET strength = {2 ** 31}"],
    "absorption_negative": ["UPDATE combatant SET absorb3 = -5"],
    "absorption_most": [f"UPDATE combatant SET absorb1 = {2 ** 31 - 1}, absorb2 = 0"],
    "sums_hits_negative": ["UPDATE combatant SET hits = -1"],
    "sums_wound_lines_short": ["UPDATE combatant SET wound_lines = 0"],
    "sums_bones_more": ["UPDATE combatant SET broken_bones = 99"],
    # A table of another shape under the fight's name: the hits not keyed by their number.
    "hit_not_keyed_by_id": ["PRAGMA writable_schema = ON",
                            "UPDATE sqlite_schema SET sql = replace(sql, 'id INTEGER PRIMARY KEY AUTOINCREMENT',"
                            " 'id INTEGER') WHERE name = 'hit'"],
    "combatant_not_keyed_by_id": ["PRAGMA writable_schema = ON",
                                  "UPDATE sqlite_schema SET sql = replace(sql, 'id INTEGER PRIMARY KEY AUTOINCREMENT',"
                                  " 'id INTEGER') WHERE name = 'combatant'"],
    "column_renamed": ["ALTER TABLE combatant RENAME COLUMN absorb1 TO absorb0"],
    # The file's identity and version.
    "claims_version_2": ["PRAGMA user_version = 2"],
    "newer_version": ["PRAGMA user_version = 7"],
    "name_key_not_its_name": ["UPDATE combatant SET name_key = 'bo' WHERE id = 1"],
    # A name kept with A and a ring above where the program keeps Å (NFC), and one with a
    # direction isolate in it, as a file of an earlier version may hold.
    "name_not_nfc": ["UPDATE combatant SET name = 'A' || char(778) || 'sa', name_key = 'åsa' WHERE id = 2"],
    "name_with_isolate": ["UPDATE combatant SET name = 'Li' || char(8294), name_key = 'li' || char(8294) WHERE id = 2"],
    # Version 4 kept names as typed and folded only Latin letters: two names one in NFC.
    "version_4": ["PRAGMA user_version = 4"],
    "version_4_names_one_in_nfc": ["UPDATE combatant SET name = 'Åsa', name_key = 'åsa' WHERE id = 1",
                                   "UPDATE combatant SET name = 'A' || char(778) || 'sa', name_key = 'a' || char(778)"
                                   " || 'sa' WHERE id = 2", "PRAGMA user_version = 4"],
    "version_3": ["DROP INDEX combatant_by_key", "ALTER TABLE combatant DROP COLUMN name_key",
                  "PRAGMA user_version = 3"],
    "no_application_id": ["PRAGMA application_id = 0"],
    "other_application_id": ["PRAGMA application_id = 7"],
    "version_2": ["DROP INDEX combatant_by_key"] + ["ALTER TABLE combatant DROP COLUMN " + c for c in
                  ("hits", "trauma", "pain", "bleed_rate", "broken_bones", "severed_parts", "wound_lines", "name_key")]
    + ["PRAGMA user_version = 2"],
    "version_1": ["DROP INDEX hit_by_combatant", "DROP INDEX bone_by_hit", "DROP INDEX severed_by_hit",
                  "DROP INDEX wound_by_hit", "DROP INDEX combatant_by_key"]
    + ["ALTER TABLE combatant DROP COLUMN " + c for c in
       ("hits", "trauma", "pain", "bleed_rate", "broken_bones", "severed_parts", "wound_lines", "name_key")]
    + ["PRAGMA user_version = 1"],
    "version_1_huge_tallies": ["DROP INDEX hit_by_combatant", "DROP INDEX combatant_by_key"]
    + ["ALTER TABLE combatant DROP COLUMN " + c for c in
       ("hits", "trauma", "pain", "bleed_rate", "broken_bones", "severed_parts", "wound_lines", "name_key")]
    + [f"UPDATE hit SET trauma = '{2 ** 110 - 1}'", "PRAGMA user_version = 1"],
}
EDITS["version_1_column_renamed"] = EDITS["version_1"] + EDITS["column_renamed"]


def main():
    os.makedirs(CORPUS, exist_ok=True)  # beside the inputs the fuzzer once failed on, kept as they are
    with tempfile.TemporaryDirectory() as folder:
        real = os.path.join(folder, "strid.sqlite")
        # Anna: two cuts and a crush; Bo with armour kept for every body area (so the armour
        # question is not asked): a stab, a cut and its undo, a crush.
        for answers in (["Anna", *NEW, *CUT, "1", "1", *CUT, "4"],
                        ["1", *CRUSH, "4"],
                        ["Bo", "12", "14", "1", "0", "3", "3", "5", "4", "1", "1", *STAB[:2], *STAB[3:], "4"],
                        ["2", *CUT[:4], *CUT[5:], "2", "1", "4"],
                        ["Bo", *CRUSH[:2], *CRUSH[3:], "4"]):
            assert play(real, answers, "--seed", "7") == 0, answers
        pack(real)
        fight = contents(real)
        seed("real_fight", fight)
        seed("real_fight_by_name", fight, FILE | BY_NAME, which=1)
        seed("real_fight_new_name", fight, FILE | NEW_NAME, answers=NEW + ["3", "4", "7", "2", "90", "1", "2"])
        seed("real_fight_own_dice", fight, FILE | OWN_DICE | BY_NUMBER, which=1, answers=["1", "2", "0", "4", "3"])
        seed("real_fight_undo_in_loop", fight, FILE | UNDO_IN_LOOP, answers=CUT)
        # A blow weaker than the armour: a negative tally.
        # A second terminal removes Anna, or starts a new fight, while her hit is asked; hits
        # her, or undoes her last, before "Vad nu?" (question 9: the list, then the cut's eight).
        seed("second_terminal_removes_the_one_struck", fight, FILE | OTHER_REMOVES_OR_STARTS_ANEW,
             seed_byte=other_at(1, odd=True), answers=CUT)
        seed("second_terminal_starts_anew_during_a_hit", fight, FILE | OTHER_REMOVES_OR_STARTS_ANEW,
             seed_byte=other_at(3), answers=CUT)
        seed("second_terminal_hits_before_the_undo", fight, FILE | UNDO_IN_LOOP | OTHER_HIT, seed_byte=other_at(9),
             answers=CUT)
        seed("second_terminal_undoes_during_a_hit", fight, FILE | BY_NAME | OTHER_UNDO, which=1,
             seed_byte=other_at(2), answers=CUT)
        seed("second_terminal_removes_on_a_new_fight", b"", FILE | NEW_NAME | OTHER_REMOVES_OR_STARTS_ANEW,
             seed_byte=other_at(5, odd=True), answers=NEW + CUT)
        seed("real_fight_weak_blow", fight, FILE | BY_NAME, answers=["1", "1", "5", "12", "1", "50", "10", "1", "1"])
        for name, statements in EDITS.items():
            seed(name, edited(real, folder, statements))
        seed("rollback_journal_mode", edited(real, folder, [], wal=False))
        seed("rollback_journal_mode_damaged", edited(real, folder, ["UPDATE combatant SET pain = '12x4'"], wal=False))
        seed("truncated_half", fight[: len(fight) // 2])
        seed("truncated_header", fight[:100])
        flipped = bytearray(fight)
        flipped[16] ^= 0xff  # the page size
        seed("flipped_page_size", bytes(flipped))
        seed("not_sqlite", b"Anna 10 10 2\n")
        seed("empty_file", b"")
        seed("no_file_new_name", b"", NOTHING | NEW_NAME, answers=NEW + CUT)
        seed("a_folder", b"", FOLDER)

        # Hits whose stored form the program once could not read back.
        seed("brain_wound_on_a_new_fight", b"", NOTHING | NEW_NAME,
             answers=NEW + ["2", "5", "2", "2", "11", "1", "1"])
        seed("no_sub_area_on_a_new_fight", b"", NOTHING | NEW_NAME,
             answers=NEW + ["1", "1", "27", "2", "20", "1", "1"])
        one = os.path.join(folder, "one.sqlite")
        assert play(one, ["Edda", *NEW, "1", "1", "27", "2", "20", "1", "1", "4"], "--seed", "0") == 0
        pack(one)
        seed("stored_hit_without_sub_area", contents(one), FILE | BY_NAME)


if __name__ == "__main__":
    main()
