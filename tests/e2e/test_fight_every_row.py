#!/usr/bin/env python3
"""What a fight writes, it reads back: every row of every wound table of every damage type, every
organ, broken and unbroken bones, severed and kept parts and every way a hit has no sub-area of
the body, struck with the game master's own dice into one real fight file, then read back with
--status and --status --json (valid against the schema) and every hit undone.

    /usr/bin/python3 test_fight_every_row.py SKADA_EXECUTABLE

Needs python3-jsonschema (Debian's, which imports under /usr/bin/python3).
"""
import json
import os
import re
import select
import shutil
import subprocess
import tempfile
import unittest

import jsonschema

import skada_run

EXE = skada_run.executable()
SCHEMA_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "schema",
                           "skada-record.schema.json")
with open(SCHEMA_FILE, encoding="utf-8") as schema_file:
    VALIDATOR = jsonschema.Draft202012Validator(json.load(schema_file))

ASKED = None  # in a hit's answers: the roll asked there, answered when it is asked
DAMAGE_TYPES = {"1": "hugg", "2": "kross", "3": "stick"}
STRENGTH = 10
WHAT_NEXT = "6: Börja en ny strid (den här sparas)\n"
DICE_PROMPT = re.compile(r"Slå (OB|T)(\d+)(?:T6)? för ([^:\n]*): $")
# A question for the game master's dice, wherever it stands in the report.
DICE_QUESTION = re.compile(r"Slå (?:OB|T)\d+(?:T6)? för [^:\n]*: ")
# The report's tally, its labels padded (a text before it may end without a line break).
TALLY = re.compile(r"(Trauma|Smärta|Blödningstakt) +: (-?\d+)$", re.M)


def as_printed(report):
    """The report's lines as a terminal shows them, less the questions for the dice and their
    answers: the Enter of each answer ends the line it was typed on."""
    return DICE_QUESTION.sub("\n", report)


def whole(value):
    return int(value) if isinstance(value, str) else value


class Strike:
    """One hit: the answers after the damage type up to the dice, and how its dice are answered."""

    def __init__(self, location, damage="10", armour=("2",), wound_face=1, organ_face=1, breaks=True):
        self.location = list(location)  # the location menu's answer and what it leads to
        self.damage = damage
        self.armour = list(armour)
        self.wound_face = wound_face
        self.organ_face = organ_face
        self.breaks = breaks  # bone checks and severing: a sum above the strength, or the least

    def answers(self, damage_type):
        lethal = ["1"] if damage_type == "1" else []  # asked of a cut only
        return [damage_type, *lethal, *self.location, *self.armour, self.damage, "1", "1"]

    def die(self, open_ended, count, purpose):
        if purpose.startswith("sår "):
            return self.wound_face
        if purpose == "organ":
            return self.organ_face
        if purpose == "delområde":
            return 10  # a draw of 0
        if not open_ended:
            return 1
        return 1000 if self.breaks else count


class Fight:
    """The real program on a real file, its own dice answered as they are asked."""

    def __init__(self, path):
        self.child = subprocess.Popen([EXE, f"--fight={path}", "--manual-dice"], stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.organs_struck = set()
        self.organ_row = None  # the row of the belly's table that draws an organ, when one did

    def close(self):
        if self.child.poll() is None:
            self.child.kill()
            self.child.wait()
        for stream in (self.child.stdin, self.child.stdout, self.child.stderr):
            stream.close()

    def send(self, answers):
        self.child.stdin.write("".join(a + "\n" for a in answers).encode())
        self.child.stdin.flush()

    def until(self, done):
        """What the program writes until `done` holds: it writes nothing more before an answer."""
        text = b""
        while not done(text.decode(errors="replace")):
            waiting, _, _ = select.select([self.child.stdout], [], [], 30)
            chunk = os.read(self.child.stdout.fileno(), 65536) if waiting else b""
            if not chunk:
                self.child.kill()
                raise AssertionError("the fight ended or waits for what is not asked here: " +
                                     text.decode(errors="replace")[-2000:] + self.child.stderr.read().decode())
            text += chunk
        return text.decode()

    def strike(self, answers, strike):
        """The report of one hit from its first question to the question of what next. The answers
        after a roll asked while the questions are put wait for it: typed ahead, the roll would
        take one of them and its own answer would fall to a later question."""
        report = ""
        while ASKED in answers:
            self.send(answers[:answers.index(ASKED)])
            answers = answers[answers.index(ASKED) + 1:]
            report += self.until(lambda t: DICE_PROMPT.search(t) is not None)
            self.send([str(strike.die(False, 10, DICE_PROMPT.search(report).group(3)))])
        self.send(answers)
        while True:
            report += self.until(lambda t: t.endswith(WHAT_NEXT) or DICE_PROMPT.search(t) is not None)
            if report.endswith(WHAT_NEXT):
                return report
            dice, count, purpose = DICE_PROMPT.search(report).groups()
            assert "Svara med" not in report[-300:], report[-300:]  # no answer refused
            if purpose == "organ":
                self.organs_struck.add(strike.organ_face % 10)
                self.organ_row = strike.wound_face
            self.send([str(strike.die(dice == "OB", int(count), purpose))])


def every_row(fight):
    """Each damage type: every row of the table of every sub-area, bones and severing broken on
    one and held on the next; then the belly's row that draws an organ once for each organ; then
    each way of striking no sub-area of the body and the armour at its limit."""
    for sub_area in range(1, 27):
        for row in range(1, 11):
            yield Strike(["5", str(sub_area)], wound_face=row, breaks=(sub_area + row) % 2 == 0)
    yield from (Strike(["5", "15"], wound_face=fight.organ_row, organ_face=face) for face in range(1, 11))
    strikes = [Strike([location]) for location in ("27", "0", "-3", "2147483647")]
    strikes += [Strike(["5", typed]) for typed in ("99", "0", "-2147483648")]
    strikes += [Strike(["4", "9", ASKED])]  # an area without a table: the sub-area is the draw, 0
    strikes += [Strike(["5", "12"], damage="1", armour=("1", "2147483647")),  # the least reduced damage
                Strike(["5", "2"], damage="9", armour=("1", "50"))]
    yield from strikes


class EveryRowOfAFight(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.path = os.path.join(self.folder, "strid.sqlite")

    def status(self, *args):
        done = skada_run.run(EXE, [f"--fight={self.path}", "--status", *args], timeout=120)
        self.assertEqual((done.status, done.err), (0, b""))
        return done.text

    def test_every_row_reads_back_and_undoes(self):
        fight = Fight(self.path)
        self.addCleanup(fight.close)
        hits = []  # (name, number, report, tally as reported)
        for damage_type, name in DAMAGE_TYPES.items():
            fight.organ_row = None
            for i, strike in enumerate(every_row(fight)):
                # One more hit after the first, on a new combatant or one picked by name.
                who = (["1"] if hits else []) + ([name] if i else [name, str(STRENGTH), "10", "2"])
                report = as_printed(fight.strike(who + strike.answers(damage_type), strike))
                number = re.search(r"\nTräffen är sparad som träff (\d+)\.\n", report)
                self.assertIsNotNone(number, report[-1500:])
                self.assertEqual(int(number.group(1)), len(hits) + 1, report)
                self.assertEqual(report.count(f"Träffen mot {name}\n"), 1, report)
                tally = tuple(int(v) for _, v in TALLY.findall(report))
                self.assertEqual(len(tally), 3, report)
                # Nothing below zero is added, and the screen says when the armour took it all.
                self.assertEqual("Rustningen tog hela slaget: inget lades till." in report,
                                 min(tally) < 0 and max(tally) <= 0)
                hits.append((name, int(number.group(1)), report, tally))
        fight.send(["4"])
        self.assertEqual(fight.child.wait(timeout=60), 0, fight.child.stderr.read())
        self.assertEqual(fight.organs_struck, set(range(10)))

        state = json.loads(self.status("--json"))
        errors = [f"{list(e.absolute_path)}: {e.message}" for e in VALIDATOR.iter_errors(state)]
        self.assertEqual(errors, [])
        text = self.status()
        # Each combatant's state, its folded lines joined again.
        sections = {}
        for line in text.replace("\n    ", " ").split("\n"):
            if line and not line.startswith(" "):
                name = line.split(": ")[0]
            sections[name] = sections.get(name, "") + line + "\n"
        by_name = {c["name"]: c for c in state["combatants"]}
        self.assertEqual(sorted(by_name), sorted(DAMAGE_TYPES.values()))
        for name, combatant in by_name.items():
            own = [h for h in hits if h[0] == name]
            self.assertEqual(combatant["hits"], len(own))
            self.assertEqual([whole(combatant[k]) for k in ("trauma", "pain", "bleedRate")],
                             [sum(max(0, h[3][k]) for h in own) for k in range(3)])
            reports = {number: report for _, number, report, _ in own}
            for wound in combatant["wounds"]:
                # Each text begins a line of its hit's report, once for each time it counts: a few
                # texts of the rules end without a line break, the next text on their line.
                lines = reports[wound["hit"]].split("\n")
                self.assertGreaterEqual(sum(line.startswith(wound["text"]) for line in lines), wound["count"], wound)
                # The state's line of the text, its folding undone, names the hit among its hits.
                line = re.search(rf"^  {re.escape(wound['text'].replace(chr(10), ' '))} \((.*)\)$", sections[name], re.M)
                self.assertIsNotNone(line, wound)
                self.assertIn(str(wound["hit"]), re.findall(r"\d+", line.group(1)), wound)
            for bone in combatant["brokenBones"]:
                self.assertIn(bone["bone"] + ":", reports[bone["hit"]])
        self.assertTrue(any(c["brokenBones"] for c in state["combatants"]))
        self.assertTrue(any(c["severed"] for c in state["combatants"]))
        self.assertTrue(any("Det finns dock en liten chans" in w["text"] for c in state["combatants"]
                            for w in c["wounds"]))

        # Every hit undone, the last first, each as its report told it.
        for name, number, report, tally in reversed(hits):
            done = skada_run.run(EXE, [f"--fight={self.path}", "--undo", name])
            sub_area = re.search(r"^Delområde : (.*)$", report, re.M).group(1)
            damage = re.search(r"^Total skada: (-?\d+)$", report, re.M).group(1)
            self.assertEqual((done.status, done.err), (0, b""))
            self.assertEqual(done.text, f"Ångrad: träff {number} mot {name}, {sub_area}, total skada {damage}\n"
                                        f"  Trauma: {tally[0]}  Smärta: {tally[1]}  Blödningstakt: {tally[2]}\n")
        self.assertEqual(self.status(), "".join(f"{name}: 0 träffar\n  Trauma: 0  Smärta: 0  Blödningstakt: 0\n"
                                                for name in DAMAGE_TYPES.values()))


if __name__ == "__main__":
    unittest.main()
