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


if __name__ == "__main__":
    unittest.main()
