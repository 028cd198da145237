#!/usr/bin/env python3
"""Differential test of skada against the reference model.

    python3 differential.py SKADA_EXECUTABLE [--cases N] [--seed S]

Generates N random dialogues (default 400) from the fixed seed S, runs
`SKADA_EXECUTABLE --seed K` with each as its stdin, and compares stdout,
stderr and the exit status with what skada_model.py gives for the same seed
and input.  Each mismatch is shown with the seed, the input and a unified
diff; the exit status is 1 if any case failed.
"""

import argparse
import difflib
import os
import random
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import skada_model  # noqa: E402

INT_MAX = 2147483647
INT_MIN = -2147483648

# Answers that are not whole numbers (or leave the 32-bit range).  Each is
# followed by a line break, since a bad answer throws away the rest of its line.
BAD_ANSWERS = ["abc", "x", "-", "+", "- 5", "+-3", "--1", "0x", "0xg", "Ö",
               "99999999999", "2147483648", "-2147483649", "0x100000000",
               "-0x80000001", "040000000000", ". 7"]


SHOWN_IN_FULL = 20  # later mismatches are listed without their diff


def pick(rng, common, rare, p_rare=0.15):
    return rng.choice(rare) if rng.random() < p_rare else rng.choice(common)


class Dialogue:
    """A random consultation: the answers in the order they are asked."""

    def __init__(self, rng, focus=None):
        self.rng = rng
        self.focus = focus  # (damage type, sub-areas of one wound table)
        self.answers = []

    def say(self, value):
        self.answers.append(value)
        return value

    def build(self):
        rng = self.rng
        if self.focus:
            damage_type = self.say(self.focus[0])
        else:
            damage_type = self.say(pick(rng, [1, 2, 3], [0, 4, -1, 7], 0.1))
        if damage_type == 1:
            self.say(pick(rng, [1, 2], [0, 3, -2]))
        if self.focus:
            self.say(5)
            self.say(rng.choice(self.focus[1]))
            mode = None
        else:
            mode = self.say(pick(rng, [1, 2, 3, 4, 5, 5],
                                 [0, 6, 14, 15, 16, 26, 27, -1, 9, 100],
                                 0.15))
        if mode == 4:
            self.say(pick(rng, list(range(1, 8)), [0, 9, -1, 8], 0.15))
        elif mode == 5:
            # The head, chest, belly and groin tables as often as the limbs.
            self.say(pick(rng, list(range(1, 27)) + [1, 2, 3, 14, 15, 16] * 4,
                          [0, 27, -3, INT_MAX], 0.1))

        big = rng.random() < 0.06  # huge totals that need exact arithmetic
        armour = self.say(pick(rng, [1, 2], [0, 5, 7, -3, 3], 0.2))
        if armour == 1:
            absorption = self.say(pick(rng, list(range(0, 11)),
                                       [-5, -20, 40, 200], 0.15))
        elif armour == 2:
            absorption = 0
        else:
            absorption = armour

        if big and armour == 1:
            # A typed total far beyond 32 bits after the dice and modifier,
            # or the largest total eaten by armour: no rolls either way.
            if rng.random() < 0.5:
                self.answers[-1] = absorption = INT_MAX
                total = self.say(INT_MAX)
            else:
                self.say(INT_MIN)
                self.say(rng.choice([0, 2]))
                self.say(INT_MIN)
                total = None
        elif rng.random() < (0.05 if self.focus else 0.3):
            self.say(pick(rng, [0], [-1, -2, -7, -30], 0.3))
            self.say(pick(rng, [0, 1, 2, 3, 4, 5, 6], [-1, -3]))
            self.say(pick(rng, list(range(-15, 31)), [-40, 60]))
            total = None  # depends on the dice
        else:
            # Mostly enough damage for several wound rolls.
            if rng.random() < (0.1 if self.focus else 0.35):
                total = rng.randint(1, 40)
            else:
                total = max(1, absorption + rng.randint(40, 130))
            total = self.say(total)
        if total is not None and total - absorption > 140:
            self.answers[-1] = total = max(1, absorption + rng.randint(0, 120))

        self.say(pick(rng, [1, 1, 2], [0, 3, 20, -4, 11], 0.2))
        quick = self.say(pick(rng, [1, 1, 2] if self.focus else [1, 2],
                              [0, 5, -2], 0.1))
        if total is not None and quick == 2:
            total = skada_model.tdiv(total, 2)

        r = rng.random()
        if big and rng.random() < 0.5:
            self.say(INT_MAX)
            self.say(rng.choice([INT_MAX, INT_MIN]))
        elif total is not None and r < 0.2:
            # Strength and toughness summing to the total or to twice it.
            strength = rng.randint(-5, 30)
            target = total if rng.random() < 0.5 else 2 * total
            target += rng.choice([0, 0, 1, -1])
            self.say(strength)
            self.say(target - strength)
        else:
            self.say(pick(rng, list(range(0, 25)) + list(range(25, 60, 3)),
                          [-1, -5, -30, 100], 0.15))
            self.say(pick(rng, list(range(0, 25)), [-1, -7, 100], 0.15))
        return self.answers


def render_number(rng, value):
    r = rng.random()
    if r < 0.80 or value == INT_MIN:
        return str(value)
    sign = "-" if value < 0 else rng.choice(["", "", "+"])
    mag = abs(value)
    if r < 0.88:
        digits = format(mag, rng.choice(["x", "X"]))
        return sign + rng.choice(["0x", "0X"]) + digits
    if r < 0.95:
        return sign + "0" + format(mag, "o")  # 0 stays "00"
    return sign + str(mag)


def render(rng, answers):
    """Turn the answers into stdin text with varied forms and separators."""
    parts = []
    for i, value in enumerate(answers):
        if rng.random() < 0.03:
            parts.append(rng.choice(BAD_ANSWERS) + rng.choice(["", " 12", "zz"])
                         + "\n")
        token = render_number(rng, value)
        parts.append(token)
        nxt = answers[i + 1] if i + 1 < len(answers) else None
        r = rng.random()
        if token == "0" and nxt is not None and str(nxt)[0] in "89" \
                and rng.random() < 0.5:
            sep = ""  # "08": the 0 stops at the 8, which answers next
        elif r < 0.70:
            sep = "\n"
        elif r < 0.80:
            sep = " "
        elif r < 0.85:
            sep = "\t"
        elif r < 0.89:
            sep = "\r\n"
        elif r < 0.92:
            sep = "\n\n \v\f"
        elif r < 0.94 and nxt is not None:
            sep = "zq\n"  # rest of the line is a bad answer to the next one
        else:
            sep = "  \n"
        parts.append(sep)
    text = "".join(parts).encode("utf-8")
    r = rng.random()
    if r < 0.07:
        text = text[:rng.randint(0, len(text))]
    elif r < 0.09:
        text = text.rstrip(b"\n \t\r\v\f")
    elif r < 0.10:
        text = b""
    return text


# Every other case aims at one wound table of one damage type in turn, so
# that each of the 21 tables gets its share of even a short run.
WOUND_TABLES = [[1], [2], [3], list(range(4, 14)) + list(range(17, 27)),
                [14], [15], [16]]
FOCUS = [(dt, subs) for dt in (1, 2, 3) for subs in WOUND_TABLES]


def make_case(rng, index):
    seed = pick(rng, [rng.getrandbits(32)], [0, 1, 2, 0xFFFFFFFF], 0.05)
    focus = FOCUS[(index // 2) % len(FOCUS)] if index % 2 else None
    return seed, render(rng, Dialogue(rng, focus).build())


def run_program(exe, seed, data):
    try:
        p = subprocess.run([exe, "--seed", str(seed)], input=data,
                           capture_output=True, timeout=20)
    except subprocess.TimeoutExpired:
        return None
    except OSError as e:
        sys.exit("differential: cannot run %s: %s" % (exe, e))
    return p.stdout, p.stderr, p.returncode


def show_diff(name, want, got):
    a = want.decode("utf-8", "replace").splitlines(keepends=True)
    b = got.decode("utf-8", "replace").splitlines(keepends=True)
    sys.stdout.writelines(difflib.unified_diff(
        a, b, fromfile="model " + name, tofile="skada " + name))
    sys.stdout.write("\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("executable")
    ap.add_argument("--cases", type=int, default=400)
    ap.add_argument("--seed", type=int, default=20251)
    args = ap.parse_args()

    rng = random.Random(args.seed)
    passed = failed = 0
    for index in range(args.cases):
        seed, data = make_case(rng, index)
        want = skada_model.run(seed, data)
        got = run_program(args.executable, seed, data)
        if got == want:
            passed += 1
            continue
        failed += 1
        print("MISMATCH: --seed %d, input %r" % (seed, data))
        if failed > SHOWN_IN_FULL:
            continue
        if got is None:
            print("  skada did not finish within the time limit\n")
        elif got[0] != want[0]:
            show_diff("stdout", want[0], got[0])
        elif got[1] != want[1]:
            show_diff("stderr", want[1], got[1])
        else:
            print("  exit status: model %d, skada %d\n" % (want[2], got[2]))
    print("differential: %d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
