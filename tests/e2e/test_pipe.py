#!/usr/bin/env python3
"""skada with its answers on a pipe and its report into a pipe: clean text, exit status 0.

    python3 test_pipe.py SKADA_EXECUTABLE
"""

import unittest

import skada_run
import transcripts
from skada_run import DAMAGE_PROMPT, run

EXE = skada_run.executable()


class WholeConsultations(unittest.TestCase):
    def assertReport(self, done, consultation):
        self.assertEqual(done.text, consultation.render())
        self.assertEqual(done.err, b"")
        self.assertEqual(done.status, 0)

    def test_each_consultation_gives_its_report_as_clean_text(self):
        for consultation in transcripts.ALL:
            with self.subTest(consultation.name):
                done = run(EXE, ["--seed", str(consultation.seed)], consultation.input())
                self.assertReport(done, consultation)
                self.assertNotIn(b"\x1b", done.out)

    def test_the_same_answers_typed_differently_give_the_same_report(self):
        # The answers are whole numbers separated by any white space; the line ends do not
        # matter, nor does a missing line break after the last answer.
        layouts = {
            "all on one line": lambda answers: " ".join(answers) + "\n",
            "Windows line ends": lambda answers: "".join(a + "\r\n" for a in answers),
            "tabs and blank lines between": lambda answers: "\n\n\t".join(answers) + "\n",
            "no line break after the last": lambda answers: "\n".join(answers),
        }
        for consultation in transcripts.ALL:
            for layout, typed in layouts.items():
                with self.subTest(consultation.name, layout=layout):
                    done = run(EXE, ["--seed", str(consultation.seed)], typed(consultation.answers()))
                    self.assertReport(done, consultation)

    def test_numbers_may_be_written_in_octal_hexadecimal_or_with_a_plus_sign(self):
        # The typed damage 45 of the crushing blow: it stands in the report, halved, so any
        # misreading shows (55 would give 27, a 0 stopped at the x would ask for dice).
        consultation = transcripts.CRUSH_SKULL
        damage = consultation.question_index(DAMAGE_PROMPT)
        for spelling in ["055", "00055", "0x2d", "0X2D", "+45", "+0x2D", "+055"]:
            with self.subTest(damage=spelling):
                answers = consultation.answers()
                answers[damage] = spelling
                done = run(EXE, ["--seed", str(consultation.seed)], "\n".join(answers) + "\n")
                self.assertReport(done, consultation)

    def test_the_seed_may_be_given_as_one_argument(self):
        consultation = transcripts.STAB_NECK
        done = run(EXE, [f"--seed={consultation.seed}"], consultation.input())
        self.assertReport(done, consultation)

    def test_without_a_seed_the_clock_seeds_the_dice(self):
        # This consultation draws nothing, so its report is the same whatever the clock says.
        consultation = transcripts.NO_WOUND_STAGE
        self.assertReport(run(EXE, [], consultation.input()), consultation)


if __name__ == "__main__":
    unittest.main()
