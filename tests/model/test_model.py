#!/usr/bin/env python3
"""Checks of the reference model on worked values of the game rules.

    python3 -m unittest discover -s tests/model    (from the project root)
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import skada_model as m  # noqa: E402


class ScriptedRng(m.Rng):
    """Generator that returns the given nextRandom() values and fails when a
    draw beyond them is asked for, so the number of draws is checked too."""

    def __init__(self, values):
        super().__init__()
        self.values = list(values)

    def next(self):
        if not self.values:
            raise AssertionError("more draws than expected")
        return self.values.pop(0)


def resolve(damage_type, sub, reduced, draws, wound_die=10, strength=0,
            lethal=0):
    ctx = m.Context(1, b"")
    ctx.rng = ScriptedRng(draws)
    m.resolve_wound(ctx, damage_type, sub, reduced, wound_die, strength,
                    lethal)
    assert not ctx.rng.values, "draws left over: %r" % ctx.rng.values
    return "".join(ctx.out)


def tally(trauma, pain, bleed):
    return ("Trauma        : %d\nSmärta        : %d\nBlödningstakt : %d\n"
            % (trauma, pain, bleed))


class Dice(unittest.TestCase):
    def test_generator_sequences(self):
        for seed, expected in [(1, [16838, 5758, 10113, 17515, 31051, 5627]),
                               (0, [0, 21468, 9988])]:
            rng = m.Rng()
            rng.seed(seed)
            self.assertEqual([rng.next() for _ in expected], expected)

    def test_open_die(self):
        # (draws, result): a remainder of 0 is a six and brings two more dice,
        # the first finished (with its own sixes) before the second.
        for draws, result in [([1], 1), ([5], 5), ([6, 2, 4], 6),
                              ([0, 6, 1, 1, 3], 5), ([12, 18, 3, 4, 2], 9)]:
            rng = ScriptedRng(draws)
            self.assertEqual(rng.open_d6(), result)
            self.assertEqual(rng.values, [])

    def test_c_division(self):
        for a, b, q, r in [(7, 2, 3, 1), (-7, 2, -3, -1), (-3, 2, -1, -1),
                           (-15, 10, -1, -5), (5, -3, -1, 2)]:
            self.assertEqual((m.tdiv(a, b), m.cmod(a, b)), (q, r))


class Location(unittest.TestCase):
    def test_draw_pairs(self):
        # (damage type, roll mode, area draw, sub-area draw, sub-area)
        for dt, mode, a, s, sub in [
                (1, 0, 1, 5, 2), (1, 0, 0, 0, 26), (1, 0, 7, 3, 14),
                (2, 1, 0, 4, 14), (1, 2, 1, 9, 16), (3, 2, 1, 1, 4),
                (3, 2, 2, 0, 13), (3, 1, 0, 8, 15), (3, 0, 5, 2, 14),
                (4, 0, 6, 0, 25), (4, 0, 8, 7, 7), (4, 0, 0, 0, 0),
                (1, 3, 2, 3, 6)]:
            self.assertEqual(m.locate(m.area_for(dt, mode, a), s), sub,
                             (dt, mode, a, s))

    def test_names(self):
        for sub, name in [(1, "Ansikte"), (22, "Höger knä"),
                          (26, "Höger fot"), (0, "FEL!!!!!!!"),
                          (27, "FEL!!!!!!!"), (-1, "FEL!!!!!!!")]:
            self.assertEqual(m.sub_area_name(sub), name)


class Knockback(unittest.TestCase):
    def test_lines(self):
        fly = "Försvararen flyger bak %dm. Och faller till marken.\n"
        push = "Försvararen knuffas tillbaka %dm. I öppningsavstånd.\n"
        for total, st, to, text in [
                (30, 12, 10, fly % 2), (22, 12, 10, push % 3),
                (11, 12, 10, ""), (1, 0, 1, push % 1),
                (-3, -2, -1, ""), (-2, -2, -1, fly % 1),
                (2147483647 * 3, 0, 0, fly % 1288490189)]:
            self.assertEqual(m.knockback_text(total, st, to), text)


class Answers(unittest.TestCase):
    def test_reading(self):
        # (input, answers read before the end of input, bad answers seen)
        for data, values, bad in [
                (b"010 0x1F -0x10 +7", [8, 31, -16, 7], 0),
                (b"08", [0, 8], 0),
                (b"12abc\n5", [12, 5], 1),
                (b"- 5\n6", [6], 1),
                (b"2147483648\n-2147483648 2147483647", [-2147483648,
                                                         2147483647], 1),
                (b"0x\n0xg1\n3", [3], 2),
                (b"\n\n \t\v\f\r\n4", [4], 0),
                (b"-", [], 1), (b"", [], 0)]:
            out = []
            ans = m.Answers(data, out)
            got = []
            with self.assertRaises(m.EndOfInput):
                while True:
                    got.append(ans.read("P"))
            self.assertEqual(got, values, data)
            self.assertEqual(out, ["Svara med ett heltal.\n", "P"] * bad, data)


class Wounds(unittest.TestCase):
    def test_resolvers(self):
        # Each draw list holds the nextRandom() values in the order taken:
        # the wound roll (value mod woundDie, plus 1), then the row's own dice.
        holds_cut = "Nackkotan klarar sig från att brytas.\n"
        cases = [
            # crushing, Vänster lår, R 34: rolls 1 (long bone, 4 dice), 5, 9
            ("crush thigh", (2, 19, 34, [0, 1, 1, 1, 1, 4, 8]), {"strength": 4},
             "Benpipa: Benpipan klarar sig från att bli bruten.\nKöttsår.\n"
             "Blödning.\n" + tally(12, 20, 8)),
            # the same rolls on Vänster underarm roll 5 dice
            ("crush forearm", (2, 10, 34, [0, 1, 1, 1, 1, 1, 4, 8]),
             {"strength": 4},
             "Benpipa: Benpipan bruten... =)\nKöttsår.\nBlödning.\n"
             + tally(12, 20, 8)),
            ("crush negative U", (2, 1, -25, []), {}, tally(-2, -5, 0)),
            ("zero U", (3, 15, -15, []), {}, tally(0, 0, 0)),
            ("no sub-area", (1, 27, 50, []), {"strength": -5}, tally(0, 0, 0)),
            ("other damage type", (4, 3, 50, []), {}, ""),
            # cutting lethal attack, R 5, Vänster hand: one severing die
            ("sever hand", (1, 12, 5, [3]), {"strength": 2, "lethal": 2},
             "Vänster hand är av.\n" + tally(6, 7, 6)),
            ("sever equal holds", (1, 12, 5, [3]),
             {"strength": 3, "lethal": 2}, tally(1, 2, 1)),
            ("sever no dice", (1, 2, 25, [9, 9]), {"strength": -1},
             "Långt sår: Kraftigt ärr.\nLångt sår: Kraftigt ärr.\n"
             "Skalle är av.\n" + tally(506, 31, 13)),
            # cutting groin, R 35: the heavy bleeding adds twice R
            ("groin", (1, 16, 35, [3, 9, 9, 2, 2]), {"strength": 10},
             "Ymning blödning.\nLångt sår: Kraftigt ärr.\n"
             "Långt sår: Kraftigt ärr.\n" + tally(4, 16, 70)),
            ("stab groin", (3, 16, 25, [4, 6]), {},
             "Ymning blödning.\nKöttsår.\n" + tally(6, 9, 50)),
            # cutting neck: open wound runs into the next text; the check's
            # amounts come even when the bone holds
            ("cut neck", (1, 3, 29, [7, 5, 1, 1, 1, 1, 1]), {"strength": 5},
             "Öppet sår. Nackkotor: " + holds_cut + tally(9, 21, 3)),
            ("stab neck holds", (3, 3, 10, [6, 1, 1]), {"strength": 2},
             "Nackkotor: Nacken klarar sig från att bryatas\n."
             + tally(4, 10, 2)),
            ("stab spine one die", (3, 14, 10, [6, 4]), {"strength": 3},
             "Ryggrad: Ryggraden bruten... Vapnet har fastnat.\n"
             + "".join(m.PULL_FREE) + tally(14, 12, 2)),
            ("cut jaw", (1, 1, 15, [5, 6, 1, 2]), {},
             "Käken: 3 tänder trillar ut.\n" + tally(4, 16, 2)),
            ("crush skull", (2, 2, 10, [2]), {},
             "Krossad skalle. Skallbenet sprucket" + tally(10, 10, 0)),
            ("organ", (2, 15, 20, [0, 7, 1, 9]), {"wound_die": 6},
             m.ORGANS[7] + m.ORGANS[9] + tally(3, 6, 0)),
            ("roll beyond table", (3, 14, 20, [10, 15]), {"wound_die": 20},
             tally(6, 3, 3)),
            ("negative die", (3, 14, 10, [5]), {"wound_die": -3},
             "Lungan: Blodet kan rinna genom munnen när rollspersonen "
             "andas.\n" + tally(10, 12, 12)),
            ("die of zero", (1, 14, 90, [1, 1, 1, 1, 1, 1]),
             {"wound_die": 0, "strength": 9}, tally(20, 10, 10)),
        ]
        for name, (dt, sub, r, draws), opts, text in cases:
            with self.subTest(name):
                self.assertEqual(resolve(dt, sub, r, draws, **opts), text)


class Consultation(unittest.TestCase):
    def test_dialogues(self):
        # (answers, what the output must hold, must not hold, exit status)
        for data, has, lacks, status in [
                # "08": location 0, the 8 is the armour answer
                (b"3 08\n5\n1\n2\n10\n10\n",
                 ["område FEL!!!!!!!?", "Reducerad skada: -6\n" + tally(0, 0, 0)
                  + "Kom ihåg utmattning! \n"], ["Absorbering"], 0),
                # typed -2 plus no dice plus 0, halved; no lethal menu for 2
                (b"2\n6\n2\n-2\n0\n0\n3\n2\n0\n0\n",
                 ["Vänster överarm", "Total skada: -1\n",
                  "Reducerad skada: -1\n" + tally(1, 1, 0)
                  + "Kom ihåg utmattning! \n"], ["dödande"], 0),
                (b"1\n1\n5\n12\nx\n2\n9\n",
                 ["Svara med ett heltal.\nFinns det någon rustning på område "
                  "Vänster hand?\n1: Ja\n2: Nej\n"], ["Absorbering"], 1),
                ]:
            out, err, st = m.run(1, data)
            text = out.decode("utf-8")
            for piece in has:
                self.assertIn(piece, text)
            for piece in lacks:
                self.assertNotIn(piece, text)
            self.assertEqual(st, status)
            self.assertEqual(err, b"" if status == 0 else m.END_OF_INPUT.encode())


if __name__ == "__main__":
    unittest.main()
