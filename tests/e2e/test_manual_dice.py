#!/usr/bin/env python3
"""skada --manual-dice: the game master's own dice asked at their moment, on a pipe and on a
terminal, refused outside their range, and the same report as the drawn run for the same rolls.

    python3 test_manual_dice.py SKADA_EXECUTABLE
"""

import unittest

import manual_transcripts
import skada_run
from skada_run import CLEAR_SEQUENCE, INPUT_ENDED, RUNNER, run, run_on_terminal

EXE = skada_run.executable()


def die_questions(consultation):
    return [index for index, step in enumerate(consultation.asks()) if step.prompt.startswith("Slå ")]


class OwnDice(unittest.TestCase):
    def test_each_die_is_asked_where_it_would_be_drawn(self):
        for consultation in manual_transcripts.ALL:
            with self.subTest(consultation.name):
                done = run(EXE, ["--manual-dice"], consultation.input())
                self.assertEqual(done.text, consultation.render())
                self.assertEqual(done.err, b"")
                self.assertEqual(done.status, 0)

    @unittest.skipIf(RUNNER, "no terminal through the emulator")
    def test_on_a_terminal_each_die_question_stands_on_its_screen(self):
        for consultation in manual_transcripts.ALL:
            with self.subTest(consultation.name):
                status, output, err = run_on_terminal(EXE, ["--manual-dice"], consultation.input())
                text = output.decode("utf-8")
                expected = consultation.render(clear=CLEAR_SEQUENCE)
                self.assertEqual(text.split(CLEAR_SEQUENCE), expected.split(CLEAR_SEQUENCE))
                self.assertEqual(text, expected)
                self.assertEqual(err, b"")
                self.assertEqual(status, 0)

    def test_an_answer_outside_the_die_is_refused_and_asked_again(self):
        # 0 is below every die and every total, and a word is no number at all.
        consultation = manual_transcripts.CUT_NECK
        for index in die_questions(consultation):
            for bad in ["0", "ett"]:
                with self.subTest(question=index, answer=bad):
                    done = run(EXE, ["--manual-dice"], consultation.input_with(index, [bad]))
                    self.assertEqual(done.text, consultation.render(repeat_at=index))
                    self.assertEqual(done.status, 0)

    def test_a_die_above_its_faces_is_refused(self):
        consultation = manual_transcripts.CRUSH_SKULL
        for index in die_questions(consultation):
            faces = 10 if "T10" in consultation.asks()[index].prompt else 6
            with self.subTest(question=index):
                done = run(EXE, ["--manual-dice"], consultation.input_with(index, [str(faces + 1)]))
                self.assertEqual(done.text, consultation.render(repeat_at=index))
                self.assertEqual(done.status, 0)

    def test_the_input_ending_at_a_die_question_ends_the_run(self):
        consultation = manual_transcripts.STAB_NECK
        for index in die_questions(consultation):
            with self.subTest(question=index):
                typed = "".join(answer + "\n" for answer in consultation.answers()[:index])
                done = run(EXE, ["--manual-dice"], typed)
                self.assertEqual(done.text, consultation.render(answered=index))
                self.assertEqual(done.err.decode("utf-8"), INPUT_ENDED)
                self.assertEqual(done.status, 1)

    def test_a_seed_with_own_dice_is_a_usage_error(self):
        for args in [["--manual-dice", "--seed", "1"], ["--seed=1", "--manual-dice"]]:
            with self.subTest(args=args):
                done = run(EXE, args, manual_transcripts.CUT_NECK.input())
                self.assertEqual(done.status, 2)
                self.assertEqual(done.out, b"")
                self.assertIn("--manual-dice", done.err.decode("utf-8"))


if __name__ == "__main__":
    unittest.main()
