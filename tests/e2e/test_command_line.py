#!/usr/bin/env python3
"""skada's command line: --seed N, --help, --version, and status 2 for anything else.

    python3 test_command_line.py SKADA_EXECUTABLE PROJECT_VERSION
"""

import sys
import unittest

import skada_run
import transcripts
from skada_run import DAMAGE_TYPE_MENU, run

EXE = skada_run.executable()
if len(sys.argv) < 2:
    sys.exit(f"usage: {sys.argv[0]} SKADA_EXECUTABLE PROJECT_VERSION")
VERSION = sys.argv.pop(1)  # the version the build is made as

# A whole consultation on standard input, so that a dialogue that wrongly starts would show.
ANSWERS = transcripts.CUT_NECK.input()


class Options(unittest.TestCase):
    def test_help_is_a_swedish_usage_text_and_starts_no_dialogue(self):
        done = run(EXE, ["--help"], ANSWERS)
        self.assertEqual(done.status, 0)
        self.assertEqual(done.err, b"")
        text = done.text
        self.assertTrue(text.startswith("Användning: skada"), text)
        for option in ["--seed N", "--seed=N", "--simulate N", "--manual-dice", "-h, --help", "--version",
                       "--fight, --fight=FIL", "--status", "--undo NAMN"]:
            self.assertIn(option, text)
        # Every line fits a terminal of 80 columns: one column for each letter, å as much as a.
        self.assertEqual([line for line in text.split("\n") if len(line) > 80], [])
        self.assertIn("4294967295", text)  # the range of the seed
        self.assertNotIn(DAMAGE_TYPE_MENU, text)
        self.assertTrue(text.endswith("\n"))

    def test_h_is_the_short_form_of_help(self):
        short = run(EXE, ["-h"], ANSWERS)
        self.assertEqual((short.status, short.err), (0, b""))
        self.assertEqual(short.out, run(EXE, ["--help"], ANSWERS).out)

    def test_version(self):
        done = run(EXE, ["--version"], ANSWERS)
        self.assertEqual(done.status, 0)
        self.assertEqual(done.err, b"")
        self.assertEqual(done.text, f"skada {VERSION}\n")

    def test_seeds_at_both_ends_of_the_range_are_taken(self):
        # The consultation draws nothing, so it reports the same for every seed.
        consultation = transcripts.NO_WOUND_STAGE
        for args in [["--seed", "0"], ["--seed", "4294967295"], ["--seed=0"], ["--seed", "0004"]]:
            with self.subTest(args=args):
                done = run(EXE, args, consultation.input())
                self.assertEqual(done.text, consultation.render())
                self.assertEqual(done.status, 0)

    def test_a_bad_command_line_is_refused_before_any_question(self):
        bad_command_lines = [
            ["--bogus"], ["-s", "1"], ["seed"], ["1"], ["--seed"], ["--seed="], ["--seed", ""],
            ["--seed", "abc"], ["--seed", "12abc"], ["--seed", "1.5"], ["--seed", "-1"],
            ["--seed", "4294967296"], ["--seed", "99999999999999999999"], ["--seed", " 5"],
            ["--seed", "1", "--seed", "2"], ["--seed", "1", "extra"], ["--Help"], ["-H"], ["-h1"],
            ["--manual-dice", "--seed", "1"], ["--seed=3", "--manual-dice"], ["--manual-dice=1"],
        ]
        for args in bad_command_lines:
            with self.subTest(args=args):
                done = run(EXE, args, ANSWERS)
                self.assertEqual(done.status, 2)
                self.assertEqual(done.out, b"")
                message = done.err.decode("utf-8")
                self.assertTrue(message.startswith("skada: "), message)
                self.assertIn("--help", message)  # where to read more
                self.assertTrue(message.endswith("\n"))

    def test_each_usage_error_says_what_is_wrong(self):
        seed_range = "--seed vill ha ett heltal från 0 till 4294967295."
        # A line that names an option of the fight anywhere is a fight's, and the fight words
        # every fault of a number as one.
        fight_seed = "--seed vill ha ett heltal från 0 till 4294967295, en gång."
        not_in_a_fight = "kan inte kombineras med en strid: "
        cases = [
            (["--bogus"], "okänt argument: --bogus"),
            (["--bogus", "--version"], "okänt argument: --bogus"),
            (["--manual-dice=1"], "okänt argument: --manual-dice=1"),
            (["--json=1"], "okänt argument: --json=1"),
            (["--status=1"], "okänt argument: --status=1"),  # not the fight's --status
            (["--seed"], "--seed behöver ett värde."),
            (["--seed", "1", "--seed"], "--seed behöver ett värde."),
            (["--seed", "1", "--seed", "x"], "--seed får bara anges en gång."),
            (["--seed="], seed_range),
            (["--seed", "4294967296"], seed_range),
            (["--seed", "--help"], seed_range),  # the word after --seed is its value
            (["--seed", "x", "--help"], seed_range),  # a fault before --help
            (["--simulate"], "--simulate behöver ett värde."),
            (["--simulate", "0"], "--simulate vill ha ett heltal från 1 till 100000000."),
            (["--simulate=100000001"], "--simulate vill ha ett heltal från 1 till 100000000."),
            (["--simulate=5", "--simulate", "x"], "--simulate får bara anges en gång."),
            (["--manual-dice", "--simulate", "5"], "--manual-dice kan inte kombineras med --simulate."),
            (["--simulate", "5", "--manual-dice", "--seed=1"], "--manual-dice kan inte kombineras med --seed."),
            (["--fight", "strid.sqlite"], not_in_a_fight + "strid.sqlite"),
            (["--status", "--simulate", "5"], not_in_a_fight + "--simulate"),
            (["--help", "--fight"], not_in_a_fight + "--help"),
            (["--new-fight", "-h"], not_in_a_fight + "-h"),
            (["--version", "--status"], not_in_a_fight + "--version"),
            (["--fight", "--bogus"], not_in_a_fight + "--bogus"),
            (["--fight="], "--fight= behöver ett filnamn."),
            (["--fight=strid.sqlite", "--fight="], "--fight= behöver ett filnamn."),
            (["--fight", "--seed"], fight_seed),
            (["--fight", "--seed", "x"], fight_seed),
            (["--fight", "--seed=1", "--seed=2"], fight_seed),
            (["--seed", "--status"], fight_seed),  # --status is the seed's value, and makes a fight
            (["--undo"], "--undo behöver ett namn."),
            (["--status", "--json", "--undo"], "--undo behöver ett namn."),
            (["--fight", "--json", "--seed", "1", "--manual-dice"], "--manual-dice kan inte kombineras med --seed."),
            (["--fight", "--json"], "--json med --fight går bara med --status."),
            (["--json", "--undo", "Anna"], "--json med --fight går bara med --status."),
            (["--status", "--undo=Anna"], "--status och --undo går inte tillsammans."),
            (["--status", "--undo", "Anna", "--new-fight"], "--status och --undo går inte tillsammans."),
            (["--new-fight", "--status"], "--new-fight går inte med --status eller --undo."),
            (["--undo", "Anna", "--new-fight"], "--new-fight går inte med --status eller --undo."),
        ]
        for args, problem in cases:
            with self.subTest(args=args):
                done = run(EXE, args, ANSWERS)
                self.assertEqual((done.status, done.out), (2, b""))
                self.assertEqual(done.err.decode("utf-8"), f"skada: {problem}\nSkriv 'skada --help' för hjälp.\n")

    def test_help_and_version_answer_at_once_whatever_follows(self):
        help_text, version = run(EXE, ["--help"]).out, run(EXE, ["--version"]).out
        for args, out in [(["--help", "--bogus"], help_text), (["--seed", "5", "-h", "--seed"], help_text),
                          (["--manual-dice", "--seed", "1", "--help"], help_text), (["--version", "--help"], version),
                          (["--json", "--version", "--simulate=0"], version)]:
            with self.subTest(args=args):
                done = run(EXE, args, ANSWERS)
                self.assertEqual((done.status, done.out, done.err), (0, out, b""))


if __name__ == "__main__":
    unittest.main()
