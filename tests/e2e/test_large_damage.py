#!/usr/bin/env python3
"""A cut to the skull with a damage of one million: all 100000 wound rolls are reported, the
tally comes last, and it takes well under a few seconds.

    python3 test_large_damage.py SKADA_EXECUTABLE

The expected report is worked out from the seed's draws in huge_cut.py and compared byte for byte.
"""

import time
import unittest

import skada_run
from huge_cut import ENDING, HUGE_CUT, ROLLS, SEED
from skada_run import run

EXE = skada_run.executable()


class HugeDamage(unittest.TestCase):
    def test_every_wound_roll_is_reported_and_the_tally_comes_last(self):
        started = time.monotonic()
        done = run(EXE, ["--seed", str(SEED)], HUGE_CUT.input(), timeout=120)
        elapsed = time.monotonic() - started
        self.assertEqual(done.status, 0)
        self.assertEqual(done.err, b"")
        text = done.text
        self.assertTrue(text.endswith(ENDING), text[-400:])
        wound_texts = (text.count("Hjärna: ") + text.count("Kraftig blödning. \n")
                       + text.count("Öra: ") + text.count("Jack i kraniet. \n") + text.count("Långt sår: "))
        self.assertEqual(wound_texts, ROLLS)
        self.assertTrue(text == HUGE_CUT.render(), "the report differs from the seed's draws")
        # Well within a few seconds even in a sanitizer build; this is a generous ceiling.
        self.assertLess(elapsed, 10.0)


if __name__ == "__main__":
    unittest.main()
