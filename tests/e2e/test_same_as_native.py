#!/usr/bin/env python3
"""Another build of skada (the Windows one under wine, the WebAssembly one under Node) against the
native build: the same seed and the same answers give byte for byte the same output, error text
and exit status, for single consultations and for simulations of many hits, as text and as JSON.

    SKADA_NATIVE=NATIVE_EXECUTABLE python3 test_same_as_native.py SKADA_EXECUTABLE
"""

import os
import random
import sys
import unittest

import skada_run
import transcripts
from skada_run import run

EXE = skada_run.executable()
NATIVE = os.environ.get("SKADA_NATIVE", "")
if not (NATIVE and os.access(NATIVE, os.X_OK)):
    print(f"skipped: no native build to compare with (SKADA_NATIVE is {NATIVE!r})")
    sys.exit(skada_run.SKIPPED)


def dialogues(count, seed=7):
    """Answers for whole consultations of every damage type, location answer and menu choice,
    with now and then a bad answer or an early end."""
    pick = random.Random(seed)
    for _ in range(count):
        damage_type = pick.choice(["1", "2", "3", "4"])
        answers = [damage_type]
        if damage_type == "1":
            answers.append(pick.choice(["1", "2"]))
        location = pick.choice(["1", "2", "3", "4", "5", "6", "0"])
        answers.append(location)
        if location == "4":
            answers.append(str(pick.randint(0, 8)))
        if location == "5":
            answers.append(str(pick.randint(1, 26)))
        armour = pick.choice(["1", "2", "3"])
        answers.append(armour)
        if armour == "1":
            answers.append(str(pick.randint(0, 12)))
        damage = pick.choice(["0", str(pick.randint(1, 120))])
        answers.append(damage)
        if damage == "0":
            answers += [str(pick.randint(0, 8)), str(pick.randint(-3, 5))]
        answers += [pick.choice(["1", "2", "3"]), pick.choice(["1", "2"]),
                    str(pick.randint(-2, 25)), str(pick.randint(0, 25))]
        if pick.random() < 0.15:
            answers.insert(pick.randrange(len(answers)), pick.choice(["x", "-", "99999999999"]))
        if pick.random() < 0.1:
            answers = answers[:pick.randrange(len(answers))]
        yield pick.randrange(2**32), "".join(answer + "\n" for answer in answers)


class SameAsNative(unittest.TestCase):
    def assertSame(self, seed, typed, more=()):
        args = ["--seed", str(seed), *more]
        ours, native = run(EXE, args, typed), run(NATIVE, args, typed, runner=[])
        self.assertEqual(ours.out, native.out, f"seed {seed}, answers {typed!r}")
        self.assertEqual(ours.err, native.err, f"seed {seed}, answers {typed!r}")
        self.assertEqual(ours.status, native.status, f"seed {seed}, answers {typed!r}")

    def test_the_hand_worked_consultations(self):
        for consultation in transcripts.ALL:
            with self.subTest(consultation.name):
                self.assertSame(consultation.seed, consultation.input())

    def test_random_consultations(self):
        for seed, typed in dialogues(60):
            with self.subTest(seed=seed):
                self.assertSame(seed, typed)

    def test_simulations(self):
        for seed, typed in dialogues(8, seed=11):
            with self.subTest(seed=seed):
                self.assertSame(seed, typed, ["--simulate", "2000"])

    def test_json_records(self):
        for seed, typed in dialogues(12, seed=16):
            with self.subTest(seed=seed):
                self.assertSame(seed, typed, ["--json"])
                self.assertSame(seed, typed, ["--json", "--simulate", "300"])

    def test_the_command_line(self):
        for args in (["--help"], ["--version"], ["--nonsense"], ["--seed", "4294967296"]):
            with self.subTest(args=args):
                ours, native = run(EXE, args), run(NATIVE, args, runner=[])
                self.assertEqual((ours.out, ours.err, ours.status), (native.out, native.err, native.status))


if __name__ == "__main__":
    unittest.main()
