#!/usr/bin/env python3
"""skada when its input ends before the last answer: a notice on stderr, no report, status 1.

    python3 test_input_end.py SKADA_EXECUTABLE
"""

import os
import unittest

import skada_run
import transcripts
from skada_run import DAMAGE_TYPE_MENU, INPUT_ENDED, run

EXE = skada_run.executable()


class InputEndsEarly(unittest.TestCase):
    def assertEndedEarly(self, done, expected_out):
        self.assertEqual(done.err.decode("utf-8"), INPUT_ENDED)
        self.assertEqual(done.text, expected_out)
        self.assertNotIn("Delområde : ", done.text)
        self.assertNotIn("Kom ihåg", done.text)
        self.assertEqual(done.status, 1)

    def test_no_input_at_all(self):
        with open(os.devnull, "rb") as nothing:
            self.assertEndedEarly(run(EXE, ["--seed", "1"], nothing), DAMAGE_TYPE_MENU)
        for typed in ["", "\n", " \t\r\n\n  "]:
            with self.subTest(input=typed):
                self.assertEndedEarly(run(EXE, ["--seed", "1"], typed), DAMAGE_TYPE_MENU)

    def test_input_ending_after_any_answer_stops_at_the_next_question(self):
        # Everything up to the unanswered question is shown (the draws made so far are those of
        # the whole run), then nothing more: also not when only the last answer is missing.
        for consultation in transcripts.ALL:
            answers = consultation.answers()
            for answered in range(len(answers)):
                with self.subTest(consultation.name, answered=answered):
                    typed = "".join(answer + "\n" for answer in answers[:answered])
                    done = run(EXE, ["--seed", str(consultation.seed)], typed)
                    self.assertEndedEarly(done, consultation.render(answered=answered))

    def test_input_ending_after_a_bad_answer(self):
        consultation = transcripts.CUT_NECK
        for answered in [0, 4, len(consultation.answers()) - 1]:
            for bad in ["x", "99999999999", "-"]:
                with self.subTest(answered=answered, bad=bad):
                    typed = consultation.input_with(answered, [bad])
                    typed = typed[:typed.index(bad + "\n") + len(bad)]  # nothing after the bad answer
                    done = run(EXE, ["--seed", str(consultation.seed)], typed)
                    self.assertEndedEarly(done, consultation.render(repeat_at=answered, answered=answered))

    def test_a_last_answer_without_a_line_break_is_still_an_answer(self):
        consultation = transcripts.CRUSH_SKULL
        done = run(EXE, ["--seed", str(consultation.seed)], consultation.input().rstrip("\n"))
        self.assertEqual(done.text, consultation.render())
        self.assertEqual(done.status, 0)


if __name__ == "__main__":
    unittest.main()
