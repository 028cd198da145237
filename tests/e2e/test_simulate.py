#!/usr/bin/env python3
"""skada --simulate N: the dialogue of one hit, then a summary of N hits resolved afresh.

    python3 test_simulate.py SKADA_EXECUTABLE
"""

import time
import unittest

import skada_run
import transcripts
from skada_run import (AIM_MENU, CLEAR, DAMAGE_PROMPT, DAMAGE_TYPE_MENU, LOCATION_MENU, QUICK_MENU,
                       STRENGTH_PROMPT, TOUGHNESS_PROMPT, Ask, Consultation, Text, run)

EXE = skada_run.executable()

ROLLED_ARMOUR_QUESTION = ("Finns det någon rustning på området? Det slumpas för varje träff.\n"
                          "1: Ja\n2: Nej\n")


def figures(value):
    return (f"medel {value},00, median {value}, 10:e percentilen {value}, "
            f"90:e percentilen {value}, högst {value}\n")


# The crushing blow of transcripts.CRUSH_SKULL (seed 56) as a simulation of one hit: the same
# draws, so the same hit (Skalle, 22 damage, the brain and the cracked skull, 75, 15 and 3,
# pushed back), counted once. The armour question cannot name the sub-area before it is rolled.
CRUSH_SKULL_ONCE = Consultation("one simulated crushing blow", 56, (
    Ask(DAMAGE_TYPE_MENU, "2"), CLEAR,
    Ask(LOCATION_MENU, "1"), CLEAR, CLEAR,
    Ask(ROLLED_ARMOUR_QUESTION, "2"), CLEAR, CLEAR,
    Ask(DAMAGE_PROMPT, "45"),
    Ask(AIM_MENU, "2"), CLEAR,
    Ask(QUICK_MENU, "2"), CLEAR,
    Ask(STRENGTH_PROMPT, "12"), Ask(TOUGHNESS_PROMPT, "10"), CLEAR, CLEAR,
    Text("Utfall av 1 träff\n"
         "Träffen: krossskada, träffområdet slumpas normalt, ingen rustning, skada 45, "
         "med målpunkter, kvickt anfall (skadan halveras), styrka 12, tålighet 10\n"
         "Trauma        : " + figures(75)
         + "Smärta        : " + figures(15)
         + "Blödningstakt : " + figures(3)
         + "Flyger bak: 0,0 %\n"
           "Knuffas tillbaka: 100,0 %\n"
           "Träffade delområden:\n"
           "  Skalle: 100,0 %\n"
           "Sår, andel av träffarna där de kom upp:\n"
           "  100,0 %  Hjärna: Rollspelersonens hjärna har skadats vilket kan ge upphov till "
           "extremt allvaliga biverkningar. Det finns dock en liten chans att rollpersonen "
           "överlever.\n"
           "  100,0 %  Krossad skalle. Skallbenet sprucket\n"),
))


class Simulation(unittest.TestCase):
    def test_one_simulated_hit_is_the_hit_of_the_same_seed(self):
        consultation = CRUSH_SKULL_ONCE
        done = run(EXE, ["--seed", str(consultation.seed), "--simulate", "1"], consultation.input())
        self.assertEqual(done.text, consultation.render())
        self.assertEqual(done.err, b"")
        self.assertEqual(done.status, 0)

    def test_the_same_seed_and_answers_give_the_same_summary(self):
        answers = transcripts.CUT_NECK.input()
        first = run(EXE, ["--seed", "7", "--simulate=5000"], answers)
        second = run(EXE, ["--simulate", "5000", "--seed", "7"], answers)
        self.assertEqual(first.status, 0)
        self.assertEqual(first.out, second.out)
        self.assertIn("Utfall av 5000 träffar\n"
                      "Träffen: huggskada, dödande anfall, delområde Hals, absorbering 3, skada OB8T6+2, "
                      "utan målpunkter, inget kvickt anfall, styrka 12, tålighet 10\n"
                      "Delområde : Hals\n", first.text)
        other = run(EXE, ["--seed", "8", "--simulate", "5000"], answers)
        self.assertNotEqual(first.out, other.out)

    def test_a_million_hits_are_summed_up_with_no_progress_on_a_pipe(self):
        # The time is printed for the reader, not checked: load and a sanitizer build change it
        # tenfold, and the benchmarks measure the speed.
        started = time.monotonic()
        done = run(EXE, ["--seed", "1", "--simulate", "1000000"], transcripts.CRUSH_SKULL.input(),
                   timeout=120)
        self.assertEqual(done.status, 0)
        self.assertEqual(done.err, b"")
        self.assertIn("Utfall av 1000000 träffar\n", done.text)
        print(f"\n1000000 simulated hits in {time.monotonic() - started:.2f} s")

    def test_the_input_ending_stops_without_a_summary(self):
        done = run(EXE, ["--simulate", "10"], "2\n1\n")
        self.assertEqual(done.status, 1)
        self.assertNotIn("Utfall", done.text)
        self.assertEqual(done.err.decode("utf-8"), skada_run.INPUT_ENDED)

    def test_a_bad_count_or_own_dice_is_a_usage_error(self):
        for args in [["--simulate"], ["--simulate", "0"], ["--simulate", "100000001"],
                     ["--simulate", "-5"], ["--simulate", "tio"], ["--simulate=1e3"],
                     ["--simulate", "5", "--simulate", "6"], ["--simulate", "5", "--manual-dice"],
                     ["--manual-dice", "--simulate=5"]]:
            with self.subTest(args=args):
                done = run(EXE, args, transcripts.CUT_NECK.input())
                self.assertEqual(done.status, 2)
                self.assertEqual(done.out, b"")
                self.assertTrue(done.err.decode("utf-8").startswith("skada: "))

    def test_the_largest_count_is_taken(self):
        # Taken: the dialogue starts, and ends with the empty input before any hit is simulated.
        done = run(EXE, ["--simulate", "100000000"], "")
        self.assertEqual(done.status, 1)


if __name__ == "__main__":
    unittest.main()
