#!/usr/bin/env python3
"""skada given answers that are no whole number: a notice, the same question, and otherwise the
run it would have been without them.

    python3 test_bad_answers.py SKADA_EXECUTABLE
"""

import unittest

import skada_run
import transcripts
from skada_run import run

EXE = skada_run.executable()

# Each is typed on a line of its own. The numbers are just outside the signed 32-bit range or
# far outside it; "é" is a byte that is no digit in any base.
NOT_WHOLE_NUMBERS = ["abc", "x", "-", "+", "--4", "+-4", "é", "2147483648", "-2147483649",
                     "4294967296", "99999999999", "18446744073709551617", "0x80000000",
                     "020000000000"]


class BadAnswers(unittest.TestCase):
    def assertRun(self, done, expected_out):
        self.assertEqual(done.text, expected_out)
        self.assertEqual(done.err, b"")
        self.assertEqual(done.status, 0)

    def test_a_bad_answer_to_any_question_is_asked_again(self):
        for consultation in [transcripts.CUT_NECK, transcripts.STAB_NECK]:
            for index in range(len(consultation.answers())):
                for bad in NOT_WHOLE_NUMBERS:
                    with self.subTest(consultation.name, question=index, answer=bad):
                        done = run(EXE, ["--seed", str(consultation.seed)],
                                   consultation.input_with(index, [bad]))
                        self.assertRun(done, consultation.render(repeat_at=index))

    def test_the_rest_of_a_bad_line_is_dropped_with_it(self):
        # "x 7" and "- 5": the number after the bad start is not taken as the answer.
        consultation = transcripts.CRUSH_SKULL
        for index in range(len(consultation.answers())):
            for bad in ["x 7", "- 5", "99999999999 3", "Ö 1 2 3"]:
                with self.subTest(question=index, line=bad):
                    done = run(EXE, ["--seed", str(consultation.seed)], consultation.input_with(index, [bad]))
                    self.assertRun(done, consultation.render(repeat_at=index))

    def test_several_bad_answers_in_a_row(self):
        consultation = transcripts.CRUSH_SKULL
        index = consultation.question_index(skada_run.DAMAGE_PROMPT)
        done = run(EXE, ["--seed", str(consultation.seed)],
                   consultation.input_with(index, ["femtio", "-", "tre"]))
        self.assertRun(done, consultation.render(repeat_at=index, repeats=3))

    def test_the_largest_and_smallest_32_bit_numbers_are_answers(self):
        # As the defender's strength and toughness they only decide the knockback: a strength of
        # 2147483647 is never exceeded, so nothing is thrown or pushed.
        consultation = transcripts.NO_WOUND_STAGE
        strength = consultation.question_index(skada_run.STRENGTH_PROMPT)
        for strength_text, toughness_text in [("2147483647", "2147483647"), ("2147483647", "-2147483648")]:
            with self.subTest(strength=strength_text, toughness=toughness_text):
                answers = consultation.answers()
                answers[strength:strength + 2] = [strength_text, toughness_text]
                done = run(EXE, [], "\n".join(answers) + "\n")
                self.assertRun(done, consultation.render())

    def test_empty_lines_and_white_space_before_an_answer_are_skipped_without_a_notice(self):
        for consultation in [transcripts.CUT_NECK, transcripts.CRUSH_NOWHERE]:
            for index in range(len(consultation.answers())):
                for blank in [[""], ["", ""], ["   "], ["\t"], [" \r"]]:
                    with self.subTest(consultation.name, question=index, lines=blank):
                        done = run(EXE, ["--seed", str(consultation.seed)], consultation.input_with(index, blank))
                        self.assertRun(done, consultation.render())


if __name__ == "__main__":
    unittest.main()
