#!/usr/bin/env python3
"""skada --json: the record of one hit and of the odds of many, checked against the console's own
report and summary, and against the published schema.

    python3 test_json.py SKADA_EXECUTABLE

Needs jsonschema 4 (the machine's own python3 has it; so does Debian's python3-jsonschema).
"""

import collections
import json
import os
import random
import re
import select
import sqlite3
import subprocess
import sys
import tempfile
import tty
import unittest
from contextlib import closing

import jsonschema

import skada_run
from skada_run import CLEAR_SEQUENCE, INPUT_ENDED, run

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "model"))
import differential  # noqa: E402  (its random dialogues)

EXE = skada_run.executable()
SCHEMA_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "schema",
                           "skada-record.schema.json")
with open(SCHEMA_FILE, encoding="utf-8") as schema_file:
    VALIDATOR = jsonschema.Draft202012Validator(json.load(schema_file))

EXACT = 2**53
LARGEST_OWN_SUM = 10**15  # the most a sum of own dice may be typed as


def whole(value):
    """A whole number of a record: a JSON number, or beyond 2^53 a string of its digits."""
    if isinstance(value, str):
        number = int(value)
        assert abs(number) > EXACT, value  # a string only where a number would lose digits
        return number
    return value


def validated(test, document):
    errors = [f"{list(e.absolute_path)}: {e.message}" for e in VALIDATOR.iter_errors(document)]
    test.assertEqual(errors, [])
    return document


def parsed(test, done):
    """The one JSON document of a run's standard output, which ends with its line."""
    test.assertTrue(done.out.endswith(b"}\n"), done.out[-200:])
    test.assertEqual(done.out.count(b"\n"), 1)  # nothing else on standard output
    return validated(test, json.loads(done.out))


# ---- The console report rebuilt from a record's structured fields ----------------------------

TALLY_LABELS = ("Trauma        : ", "Smärta        : ", "Blödningstakt : ")


def report_of(record):
    """The console report from "Delområde : " to its end."""
    lines = [f"Delområde : {record['subArea']['name']}\n",
             f"Total skada: {whole(record['totalDamage'])}\n",
             f"Reducerad skada: {whole(record['reducedDamage'])}\n"]
    wounds = record["wounds"]
    if wounds is not None:
        for roll in wounds["rolls"]:
            texts = roll["texts"]
            if "teeth" in roll:
                lines.append(texts[0] + str(whole(roll["teeth"])) + texts[1])
            else:
                lines.extend(texts)
            if "boneCheck" in roll:
                lines.extend(roll["boneCheck"]["texts"])
            if "organ" in roll:
                lines.append(roll["organ"]["text"])
        severing = wounds["severing"]
        if severing is not None and severing["severed"]:
            lines.append(severing["part"]["name"] + " är av.\n")
        tally = wounds["tally"]
        for label, key in zip(TALLY_LABELS, ("trauma", "pain", "bleedRate")):
            lines.append(f"{label}{whole(tally[key])}\n")
    knockback = record["knockback"]
    if knockback is not None:
        metres = whole(knockback["metres"])
        lines.append(f"Försvararen flyger bak {metres}m. Och faller till marken.\n"
                     if knockback["kind"] == "thrown" else
                     f"Försvararen knuffas tillbaka {metres}m. I öppningsavstånd.\n")
    lines.append("Kom ihåg utmattning! \n")
    return "".join(lines).encode("utf-8")


def report_part(text):
    at = text.find("Delområde : ".encode("utf-8"))
    assert at >= 0, text[-300:]
    return text[at:]


# ---- The game master's own dice, read back from a record -------------------------------------

def ten(draw):
    return 10 if draw == 0 else draw


def own_dice_answers(answers, record):
    """The typed answers of a drawn hit with every die it drew typed in where it is asked."""
    given = record["answers"]
    answers = list(answers)
    at = 1 + (given["lethalChoice"] is not None) + 1 + (given["location"]["mode"] in ("area", "subArea"))
    draws = [ten(record["location"][d]) for d in ("areaDraw", "subAreaDraw") if record["location"][d] is not None]
    answers[at:at] = draws
    at += len(draws) + 1 + (given["armour"]["answer"] == 1) + 1
    if given["damage"]["diceCount"] is not None:
        at += 2
        if given["damage"]["diceCount"] > 0:
            answers.insert(at, whole(given["damage"]["diceSum"]))
    dice = []
    wounds = record["wounds"]
    if wounds is not None:
        for roll in wounds["rolls"]:
            dice.append(roll["face"])
            if "teeth" in roll:
                dice.append(whole(roll["teeth"]))
            if "boneCheck" in roll and whole(roll["boneCheck"]["dice"]) > 0:
                dice.append(whole(roll["boneCheck"]["sum"]))
            if "organ" in roll:
                dice.append(ten(roll["organ"]["draw"]))
        if wounds["severing"] is not None and whole(wounds["severing"]["dice"]) > 0:
            dice.append(whole(wounds["severing"]["sum"]))
    return answers + dice


OWN_DIE_PROMPT = re.compile("Slå (T|OB)[0-9]+(T6)? för [^:]+: ".encode("utf-8"))


def without_dice_prompts(text):
    return OWN_DIE_PROMPT.sub(b"", text)


def typed(answers):
    return "".join(f"{a}\n" for a in answers)


class OneHit(unittest.TestCase):
    def test_random_dialogues_rebuild_the_report_drawn_and_with_own_dice(self):
        rng = random.Random(16)
        own_dice_runs = 0
        for index in range(1200):
            seed, data = differential.make_case(rng, index)
            text = run(EXE, ["--seed", str(seed)], data)
            done = run(EXE, ["--seed", str(seed), "--json"], data)
            with self.subTest(seed=seed, input=data):
                self.assertEqual(done.status, text.status)
                if text.status != 0:
                    self.assertEqual((done.out, done.err), (b"", INPUT_ENDED.encode("utf-8")))
                    continue
                self.assertEqual(done.err, b"")  # the dialogue goes nowhere on a pipe
                record = parsed(self, done)
                self.assertEqual((record["seed"], record["dice"]), (seed, "drawn"))
                self.assertEqual(report_of(record), report_part(text.out))
            if index % 3:
                continue
            # The same hit with every die typed in: the same record but for its seed, and the
            # text report of those dice.
            own = typed(own_dice_answers(clean_answers_of(record), record))
            mine = run(EXE, ["--manual-dice", "--json"], own)
            with self.subTest(own_dice=own):
                self.assertEqual(mine.status, 0, mine.err)
                own_record = parsed(self, mine)
                self.assertEqual((own_record["seed"], own_record["dice"]), (None, "manual"))
                for key in ("seed", "dice"):
                    del own_record[key], record[key]
                self.assertEqual(own_record, record)
                own_text = run(EXE, ["--manual-dice"], own)
                self.assertEqual(report_of(own_record), without_dice_prompts(report_part(own_text.out)))
                own_dice_runs += 1
        self.assertGreater(own_dice_runs, 250)

    def test_large_values_rebuild_the_report(self):
        # Own dice summing up to 10^15 with no wound rolls (a wound die of 0): tallies, knockbacks
        # and severing checks in the hundreds of trillions, and the report still rebuilds exactly.
        rng = random.Random(53)
        for _ in range(40):
            damage_type = rng.choice([1, 2, 3])
            answers = [damage_type] + ([rng.choice([1, 2])] if damage_type == 1 else [])
            answers += [5, rng.randint(1, 26), 2, 0, rng.randint(1, 3), rng.randint(-9, 9),
                        rng.randint(10**12, LARGEST_OWN_SUM), 0, rng.choice([1, 2]), rng.randint(-5, 30),
                        rng.randint(-5, 30)]
            answers += [LARGEST_OWN_SUM] if damage_type == 1 else []  # the severing sum of a cut
            own = typed(answers)
            done = run(EXE, ["--manual-dice", "--json"], own)
            text = run(EXE, ["--manual-dice"], own)
            with self.subTest(answers=answers):
                self.assertEqual((done.status, text.status), (0, 0), done.err)
                record = parsed(self, done)
                self.assertGreater(whole(record["reducedDamage"]), 10**12)
                self.assertEqual(report_of(record), without_dice_prompts(report_part(text.out)))

    def test_long_hit_streams_the_same_record(self):
        # 100000 wound rolls on the skull: the document is complete and rebuilds the report.
        answers = "1\n1\n5\n2\n2\n1000000\n1\n1\n12\n10\n"
        text = run(EXE, ["--seed", "7"], answers)
        done = run(EXE, ["--seed", "7", "--json"], answers)
        record = parsed(self, done)
        self.assertEqual([roll["roll"] for roll in record["wounds"]["rolls"]], list(range(1, 100001)))
        self.assertEqual(report_of(record), report_part(text.out))

    def test_a_million_rolls_stream_in_bounded_memory(self):
        # A cut of 10^7 to the skull: 10^6 wound rolls, a record of over 100 MB that goes out as
        # it is written. The program's peak memory (Linux's VmHWM, read while it waits for the
        # pipe) is no higher once 100 MB have come than it was after the first 10 MB.
        if not os.path.exists("/proc/self/status"):
            self.skipTest("no /proc to read a process's peak memory from")
        done = streamed(["--seed", "7", "--json"], "1\n1\n5\n2\n2\n10000000\n1\n1\n12\n10\n",
                        probes=(10**7, 10**8))
        self.assertEqual(done.status, 0)
        self.assertGreater(done.size, 10**8)
        self.assertTrue(done.tail.endswith(b"}\n"), done.tail)
        early, late = done.peaks
        self.assertIsNotNone(early, "nothing came before the program ended")
        self.assertLess(late - early, 4 * 1024)  # KiB


Streamed = collections.namedtuple("Streamed", "status size tail peaks")


def streamed(args, answers, probes):
    """Runs skada and reads its standard output as it comes without keeping it: the status, how
    many bytes it wrote, the last of them, and its peak memory in KiB once each of `probes` bytes
    had come (None where it had ended by then)."""
    with tempfile.TemporaryFile() as stdin:
        stdin.write(answers.encode("utf-8"))
        stdin.seek(0)
        child = subprocess.Popen([EXE, *args], stdin=stdin, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        size, tail, peaks = 0, b"", []
        while chunk := child.stdout.read(1 << 16):
            size += len(chunk)
            tail = (tail + chunk)[-100:]
            while len(peaks) < len(probes) and size >= probes[len(peaks)]:
                peaks.append(peak_memory(child.pid))
        child.stdout.close()
        child.wait()
    return Streamed(child.returncode, size, tail, peaks)


def peak_memory(pid):
    """The peak resident memory of a running process in KiB, or None once it has ended."""
    try:
        with open(f"/proc/{pid}/status", encoding="ascii") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except FileNotFoundError:
        pass
    return None


def clean_answers_of(record):
    """The dialogue's answers as a record gives them back, in the order they are asked."""
    given = record["answers"]
    answers = [given["damageType"]["number"]]
    if given["lethalChoice"] is not None:
        answers.append(given["lethalChoice"])
    location = given["location"]
    answers.append(location["answer"])
    if location["mode"] == "area":
        answers.append(location["area"])
    if location["mode"] == "subArea":
        answers.append(location["subArea"])
    answers.append(given["armour"]["answer"])
    if given["armour"]["answer"] == 1:
        answers.append(given["armour"]["absorption"])
    damage = given["damage"]
    answers.append(damage["typed"])
    if damage["diceCount"] is not None:
        answers += [damage["diceCount"], damage["modifier"]]
    answers += [given["aimPoints"]["answer"], given["quickAttack"], given["strength"], given["toughness"]]
    return answers


# ---- The odds: the text summary rebuilt from the counts --------------------------------------

def share(part, hits, aligned=False):
    tenths = (part * 2000 + hits) // (2 * hits)
    text = f"{tenths // 10},{tenths % 10} %"
    return text.rjust(len("100,0 %")) if aligned else text


def nearest_rank(distribution, hits, percent):
    rank = max(1, (hits * percent + 99) // 100)
    reached = 0
    for value, count in distribution:
        reached += count
        if reached >= rank:
            return value
    raise AssertionError("no value reaches the rank")


def mean(total, hits):
    hundredths = (abs(total) * 200 + hits) // (2 * hits)
    sign = "-" if total < 0 and hundredths else ""
    return f"{sign}{hundredths // 100}.{hundredths % 100:02d}"


def summary_of(test, odds):
    """The text summary but for its line that names the hit in words."""
    hits = odds["hits"]
    lines = [f"Utfall av {hits} {'träff' if hits == 1 else 'träffar'}\n"]
    if odds["subArea"] is not None:
        lines.append(f"Delområde : {odds['subArea']['name']}\n")
    if odds["tallies"] is not None:
        for label, key in zip(TALLY_LABELS, ("trauma", "pain", "bleedRate")):
            figures = odds["tallies"][key]
            distribution = [(whole(v), c) for v, c in figures["distribution"]]
            test.assertEqual(sum(c for _, c in distribution), hits)
            test.assertEqual(sorted(distribution), distribution)
            test.assertEqual(sum(v * c for v, c in distribution), whole(figures["sum"]))
            test.assertEqual(mean(whole(figures["sum"]), hits), figures["mean"])
            for name, percent in (("median", 50), ("p10", 10), ("p90", 90)):
                test.assertEqual(nearest_rank(distribution, hits, percent), whole(figures[name]))
            test.assertEqual(distribution[-1][0], whole(figures["max"]))
            lines.append(f"{label}medel {figures['mean'].replace('.', ',')}, median {whole(figures['median'])}, "
                         f"10:e percentilen {whole(figures['p10'])}, 90:e percentilen {whole(figures['p90'])}, "
                         f"högst {whole(figures['max'])}\n")
    if odds["boneChecks"]:
        lines.append("Benbrott, andel av träffarna:\n")
        for bone in odds["boneChecks"]:
            lines.append(f"  {bone['name']}: bröts i {share(bone['broken'], hits)}, "
                         f"prövades i {share(bone['checked'], hits)}\n")
    if odds["severed"] is not None:
        lines.append(f"Något höggs av: {share(odds['severed'], hits)}\n")
    lines.append(f"Flyger bak: {share(odds['thrown'], hits)}\nKnuffas tillbaka: {share(odds['pushed'], hits)}\n")
    if odds["subAreas"] is not None:
        lines.append("Träffade delområden:\n")
        test.assertEqual(sum(s["hits"] for s in odds["subAreas"]), hits)
        for struck in odds["subAreas"]:
            lines.append(f"  {struck['subArea']['name']}: {share(struck['hits'], hits)}\n")
    if odds["wounds"]:
        lines.append("Sår, andel av träffarna där de kom upp:\n")
        for wound in odds["wounds"]:
            test.assertTrue(wound["rows"] or wound["organs"])
            lines.append(f"  {share(wound['hits'], hits, True)}  {wound['text']}\n")
    return "".join(lines).encode("utf-8")


def without_hit_in_words(summary):
    return re.sub("Träffen: [^\n]*\n".encode("utf-8"), b"", summary, count=1)


class Odds(unittest.TestCase):
    def test_counts_give_back_the_text_summary(self):
        rng = random.Random(1616)
        compared = 0
        for index in range(60):
            seed, data = differential.make_case(rng, index)
            hits = rng.choice([1, 7, 100, 2000])
            options = ["--seed", str(seed), "--simulate", str(hits)]
            text = run(EXE, options, data)
            done = run(EXE, [*options, "--json"], data)
            with self.subTest(seed=seed, hits=hits, input=data):
                self.assertEqual(done.status, text.status)
                if text.status != 0:
                    self.assertEqual(done.out, b"")
                    continue
                odds = parsed(self, done)
                self.assertEqual((odds["record"], odds["hits"], odds["seed"]), ("odds", hits, seed))
                at = text.out.find("Utfall av ".encode("utf-8"))
                self.assertEqual(summary_of(self, odds), without_hit_in_words(text.out[at:]))
                compared += 1
        self.assertGreater(compared, 40)


    def test_sums_beyond_the_range_of_a_double_are_strings(self):
        # Ten million crushing blows of the largest damage to the face, with no wound rolls: each
        # adds 5 U of pain, U = 214748365, and their sum passes 2^53.
        answers = "2\n5\n1\n2\n2147483647\n0\n1\n0\n0\n"
        options = ["--seed", "1", "--simulate", "10000000"]
        odds = parsed(self, run(EXE, [*options, "--json"], answers, timeout=120))
        pain = odds["tallies"]["pain"]
        self.assertEqual(pain["distribution"], [[5 * 214748365, 10000000]])
        self.assertEqual(pain["sum"], str(5 * 214748365 * 10000000))
        text = run(EXE, options, answers, timeout=120).out
        self.assertEqual(summary_of(self, odds), without_hit_in_words(text[text.find("Utfall av ".encode("utf-8")):]))


class FightRecords(unittest.TestCase):
    """What a fight keeps and shows as JSON: each hit's record as --json writes it, a record too
    long for that with its rolls counted by row, and the running state of --status --json."""
    # A cut of DAMAGE to the left hand, no armour, no aim points, no quick attack.
    CUT = "1\n1\n5\n12\n2\n{damage}\n1\n1\n"

    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.path = os.path.join(folder.name, "strid.sqlite")

    def fight(self, typed):
        done = run(EXE, [f"--fight={self.path}", "--seed", "7"], typed, timeout=120)
        self.assertEqual(done.status, 0, done.err)
        with closing(sqlite3.connect(self.path)) as db:
            return [json.loads(record) for (record,) in db.execute("SELECT record FROM hit ORDER BY id")]

    def status(self):
        return parsed(self, run(EXE, [f"--fight={self.path}", "--status", "--json"]))

    def test_the_records_and_the_state_of_a_fight_follow_the_schema(self):
        # Two cuts on a combatant of strength 8: with this seed the first cuts off the hand, the
        # second also breaks a bone. Then a blow of 300000 on another, beyond 1 MiB as a record.
        records = self.fight("Anna\n8\n12\n2\n" + self.CUT.format(damage=40) + "1\n1\n" +
                             self.CUT.format(damage=40) + "1\nJätte\n10\n10\n2\n" +
                             self.CUT.format(damage=300000) + "4\n")
        normal, _, abridged = [validated(self, record) for record in records]
        self.assertNotIn("abridged", normal)
        self.assertEqual((abridged["abridged"], sum(row["count"] for row in abridged["rollsByRow"]) +
                          abridged["facesAboveTheTable"]), (True, 30000))
        anna, giant = self.status()["combatants"]
        self.assertEqual([len(anna[key]) > 0 for key in ("brokenBones", "severed", "wounds")], [True] * 3)
        self.assertEqual((giant["name"], giant["hits"]), ("Jätte", 1))

    def test_names_come_back_as_they_were_typed(self):
        # Quotes, backslashes and letters beyond ASCII in the names of the fight's state: escaped
        # where JSON must escape, the UTF-8 kept as it is.
        names = ['Anna "Järnhand"', "C:\\Strid\\Öga", "🙂 Ω ǅ/€"]
        cut = self.CUT.format(damage=40)
        self.fight("1\n".join(f"{name}\n8\n12\n2\n{cut}" for name in names) + "4\n")  # 1: one more hit
        out = run(EXE, [f"--fight={self.path}", "--status", "--json"]).out
        self.assertEqual(sorted(c["name"] for c in self.status()["combatants"]), sorted(names))
        for written in ('"name":"Anna \\"Järnhand\\""', '"name":"C:\\\\Strid\\\\Öga"', '"name":"🙂 Ω ǅ/€"'):
            self.assertIn(written.encode("utf-8"), out)

    def test_a_document_that_is_plainly_wrong_does_not(self):
        self.fight("Anna\n8\n12\n2\n" + self.CUT.format(damage=40) + "4\n")
        state = self.status()
        anna = state["combatants"][0]
        wrong = [
            dict(state, combatants=[dict(anna, trauma="25")]),  # a short number as a string
            dict(state, combatants=[{k: v for k, v in anna.items() if k != "wounds"}]),
            dict(state, combatants=[dict(anna, lastKnockback=dict(anna["lastKnockback"], kind="flyger"))]),
            dict(state, record="hit"),
            dict(state, combatants=[dict(anna, severed=[{"hit": 0, "subArea": anna["severed"][0]["subArea"]}])]),
        ]
        record = self.fight("1\n" + self.CUT.format(damage=40) + "4\n")[0]
        wrong += [dict(record, abridged=True),  # a whole record is not marked abridged
                  dict(record, abridged=False, rollsByRow=[], facesAboveTheTable=0)]
        for document in wrong:
            with self.subTest(document=document):
                self.assertFalse(VALIDATOR.is_valid(document))


    def test_a_whole_number_is_a_string_exactly_beyond_2_53(self):
        # Within -2^53 to 2^53 a whole number is a JSON number; beyond it, and only there, a string
        # of its digits (as the README says), at the boundary and at each digit of 2^53.
        self.fight("Anna\n8\n12\n2\n" + self.CUT.format(damage=40) + "4\n")
        state = self.status()
        anna = state["combatants"][0]
        cases = [
            (EXACT, True), (-EXACT, True), (EXACT + 1, False), (-EXACT - 1, False),
            (str(EXACT + 1), True), (str(-EXACT - 1), True), (str(EXACT), False), (str(-EXACT), False),
            ("9007199254740999", True), ("9007199254749000", True), ("9008000000000000", True),
            ("9999999999999999", True), ("10000000000000000", True), ("-10000000000000000", True),
            (str(2**127), True), ("9007199254740991", False), ("9007099254740999", False),
            ("8999999999999999", False), ("1000000000000000", False), ("25", False), ("0", False),
            ("-0", False), ("09007199254740993", False), ("+9007199254740993", False),
            ("9007199254740993 ", False), ("9007199254740993\n", False), ("1e16", False),
        ]
        for trauma, valid in cases:
            with self.subTest(trauma=trauma):
                document = dict(state, combatants=[dict(anna, trauma=trauma)])
                self.assertEqual(VALIDATOR.is_valid(document), valid)


class CommandLine(unittest.TestCase):
    ANSWERS = "1\n2\n1\n2\n45\n1\n1\n12\n10\n"

    def test_usage_errors_and_the_end_of_input_write_no_document(self):
        for args, answers, status in ((["--json", "--seed"], "", 2), (["--json", "--bogus"], "", 2),
                                      (["--json", "--seed", "3"], "1\n2\n", 1),
                                      (["--json", "--simulate", "5"], "1\n2\n1\n", 1),
                                      # own dice: the input ends at a wound roll, mid-hit
                                      (["--json", "--manual-dice"], "2\n5\n2\n2\n45\n1\n1\n12\n10\n3\n", 1)):
            with self.subTest(args=args, answers=answers):
                done = run(EXE, args, answers)
                self.assertEqual((done.status, done.out), (status, b""))
                self.assertTrue(done.err.startswith(b"skada: "), done.err)
                if status == 1:
                    self.assertEqual(done.err, INPUT_ENDED.encode("utf-8"))

    def test_help_names_the_option(self):
        self.assertIn(b"--json", run(EXE, ["--help"]).out)

    def test_a_terminal_on_standard_error_gets_the_dialogue(self):
        status, out, screen = run_with_terminal_error(EXE, ["--seed", "99", "--json"], self.ANSWERS + "x\n")
        self.assertEqual(status, 0)
        record = validated(self, json.loads(out))
        self.assertEqual(record["subArea"]["name"], "Ansikte")
        screen = screen.decode("utf-8")
        self.assertIn("1: Huggskada \n", screen)
        self.assertIn("Försvararens tålighet: ", screen)
        self.assertIn(CLEAR_SEQUENCE, screen)
        self.assertNotIn("Delområde", screen)  # the report is the document's alone


def run_with_terminal_error(exe, args, answers):
    """Runs skada with standard error on a pseudo-terminal and standard output on a pipe; returns
    (status, standard output, what the terminal showed)."""
    controller, terminal = os.openpty()
    tty.setraw(terminal)
    with tempfile.TemporaryFile() as stdin:
        stdin.write(answers.encode("utf-8"))
        stdin.seek(0)
        child = subprocess.Popen([exe, *args], stdin=stdin, stdout=subprocess.PIPE, stderr=terminal)
        os.close(terminal)
        out = child.stdout.fileno()
        read = {out: bytearray(), controller: bytearray()}
        open_ends = set(read)
        while open_ends:  # both at once, so that neither side can fill up and stall the other
            ready, _, _ = select.select(list(open_ends), [], [], 60)
            if not ready:
                child.kill()
                raise AssertionError("no output from skada for 60 seconds")
            for end in ready:
                try:
                    chunk = os.read(end, 65536)
                except OSError:  # the terminal's other side is closed: all read
                    chunk = b""
                if chunk:
                    read[end] += chunk
                else:
                    open_ends.discard(end)
        child.stdout.close()
        os.close(controller)
        return child.wait(60), bytes(read[out]), bytes(read[controller])


if __name__ == "__main__":
    unittest.main()
