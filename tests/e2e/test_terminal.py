#!/usr/bin/env python3
"""skada writing to a terminal: the screen is cleared exactly where the dialogue clears it.

    python3 test_terminal.py SKADA_EXECUTABLE

Standard output is a pseudo-terminal in raw mode (no "\\n" to "\\r\\n" translation, so the bytes
read are the bytes written); the answers come from a file.
"""

import unittest

import skada_run
import transcripts
from skada_run import CLEAR_SEQUENCE, INPUT_ENDED, run_on_terminal

EXE = skada_run.executable()


class ScreenClearing(unittest.TestCase):
    def assertScreens(self, output, expected):
        text = output.decode("utf-8")
        # First the screens one by one, which shows where a clearing is missing or extra.
        self.assertEqual(text.split(CLEAR_SEQUENCE), expected.split(CLEAR_SEQUENCE))
        self.assertEqual(text, expected)
        self.assertEqual(output.count(b"\x1b"), 2 * expected.count(CLEAR_SEQUENCE),
                         "escape bytes besides the screen clearing")

    def test_each_consultation_clears_the_screen_between_its_questions(self):
        # Answers 1 to 3 at the location menu clear twice in a row, answer 4 shows the area
        # menu on a cleared screen, the armour question is cleared once before the
        # "Absorbering: " prompt and twice otherwise, the defender's questions twice; the
        # report stands on a cleared screen and is not cleared.
        for consultation in transcripts.ALL:
            with self.subTest(consultation.name):
                status, output, err = run_on_terminal(EXE, ["--seed", str(consultation.seed)],
                                                      consultation.input())
                self.assertScreens(output, consultation.render(clear=CLEAR_SEQUENCE))
                self.assertEqual(err, b"")
                self.assertEqual(status, 0)

    def test_a_bad_answer_is_asked_again_on_the_same_screen(self):
        consultation = transcripts.CRUSH_SKULL
        for index in range(len(consultation.answers())):
            with self.subTest(question=index):
                status, output, _ = run_on_terminal(EXE, ["--seed", str(consultation.seed)],
                                                    consultation.input_with(index, ["nej"]))
                self.assertScreens(output, consultation.render(clear=CLEAR_SEQUENCE, repeat_at=index))
                self.assertEqual(status, 0)

    def test_the_end_of_input_leaves_the_screen_as_it_was(self):
        # The input ends at the armour question, after the location was rolled and the area
        # asked: the screen shows that question, and nothing is cleared after it.
        consultation = transcripts.STAB_NECK
        answered = 3
        typed = "".join(answer + "\n" for answer in consultation.answers()[:answered])
        status, output, err = run_on_terminal(EXE, ["--seed", str(consultation.seed)], typed)
        self.assertScreens(output, consultation.render(clear=CLEAR_SEQUENCE, answered=answered))
        self.assertEqual(err.decode("utf-8"), INPUT_ENDED)
        self.assertEqual(status, 1)

    def test_the_end_of_input_at_a_prompt_puts_the_notice_on_a_line_of_its_own(self):
        # The input ends at "Försvararens styrka: ", which leaves the cursor behind the prompt:
        # one line break follows it on the terminal, and the screen is otherwise as it was.
        consultation = transcripts.STAB_NECK
        answered = consultation.answers().index("12")  # the strength is the first unanswered
        typed = "".join(answer + "\n" for answer in consultation.answers()[:answered])
        status, output, err = run_on_terminal(EXE, ["--seed", str(consultation.seed)], typed)
        screen = consultation.render(clear=CLEAR_SEQUENCE, answered=answered)
        self.assertTrue(screen.endswith("Försvararens styrka: "), screen)
        self.assertScreens(output, screen + "\n")
        self.assertEqual(err.decode("utf-8"), INPUT_ENDED)
        self.assertEqual(status, 1)

    def test_help_and_version_write_no_escape_bytes(self):
        for option in ["--help", "--version"]:
            with self.subTest(option):
                status, output, _ = run_on_terminal(EXE, [option], "")
                self.assertEqual(status, 0)
                self.assertNotIn(b"\x1b", output)


if __name__ == "__main__":
    unittest.main()
