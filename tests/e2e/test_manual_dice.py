#!/usr/bin/env python3
"""skada --manual-dice: the game master's own dice asked at their moment, on a pipe and on a
terminal, refused outside their range, and the same report as the drawn run for the same rolls.

    python3 test_manual_dice.py SKADA_EXECUTABLE
"""

import unittest

import manual_transcripts
import skada_run
from skada_run import (AIM_MENU, CLEAR, CLEAR_SEQUENCE, DAMAGE_PROMPT, DAMAGE_TYPE_MENU, DICE_PROMPT,
                       INPUT_ENDED, LOCATION_MENU, MODIFIER_PROMPT, NOT_A_NUMBER, QUICK_MENU, RUNNER,
                       SUB_AREA_PROMPT, Ask, Consultation, armour_question, run, run_on_terminal)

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
            prompt = consultation.asks()[index].prompt
            for bad, notice in [("0", manual_transcripts.outside_notice(prompt)), ("ett", NOT_A_NUMBER)]:
                with self.subTest(question=index, answer=bad):
                    done = run(EXE, ["--manual-dice"], consultation.input_with(index, [bad]))
                    self.assertEqual(done.text, consultation.render(repeat_at=index, notice=notice))
                    self.assertEqual(done.status, 0)

    def test_a_total_of_dice_beyond_its_range_is_refused_naming_the_range(self):
        # A crushing blow typed onto the skull with three dice and +23: the total 2^63 - 1 (which
        # once wrapped the total damage), then 1 twice, are refused; 12 is taken, and the input
        # ends at the quick attack.
        dice = manual_transcripts.open_dice(3, "skadan")
        consultation = Consultation("the total beyond its range", 0, (
            Ask(DAMAGE_TYPE_MENU, "2"), CLEAR,
            Ask(LOCATION_MENU, "5"), Ask(SUB_AREA_PROMPT, "2"), CLEAR,
            Ask(armour_question("Skalle"), "2"), CLEAR, CLEAR,
            Ask(DAMAGE_PROMPT, "0"), Ask(DICE_PROMPT, "3"), Ask(MODIFIER_PROMPT, "23"),
            Ask(dice, "12"),
            Ask(AIM_MENU, "10"), CLEAR,
            Ask(QUICK_MENU, "1"),
        ))
        typed = "2\n5\n2\n2\n0\n3\n23\n9223372036854775807\n1\n1\n12\n10\n"
        done = run(EXE, ["--manual-dice"], typed)
        notice = "Svara med ett heltal från 3 till 1000000000000000.\n"
        expected = consultation.render(repeat_at=consultation.question_index(dice), repeats=3, notice=notice,
                                       answered=consultation.question_index(QUICK_MENU))
        self.assertEqual(done.text, expected)
        self.assertEqual(done.err.decode("utf-8"), INPUT_ENDED)
        self.assertEqual(done.status, 1)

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
