#!/usr/bin/env python3
"""The fight: combatants and their hits kept in a SQLite file, the screens of the loop, the state
and the undo from the command line, files it cannot use, and what killing it or running it from
many terminals at once must not do to the file.

    python3 test_fight.py SKADA_EXECUTABLE
"""
import copy
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import textwrap
import threading
import time
import unicodedata
import unittest
from unittest import mock
from contextlib import closing
from dataclasses import dataclass, field

import skada_run
from skada_run import CLEAR_SEQUENCE

EXE = skada_run.executable()

LIST_PROMPT = "Vem träffas? Skriv numret eller ett nytt namn: "
# A cut of 40 on the left hand, no armour, a T10, no quick attack.
HIT = ["1", "1", "5", "12", "2", "40", "1", "1"]


def columns(text):
    """What a terminal gives `text`: two columns for an East Asian wide character, none for a
    combining mark, one for anything else."""
    return sum(0 if unicodedata.combining(c) else 2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def cut(text, width):
    """`text` whole where it fits in `width` columns, else as much as fits before an ellipsis."""
    if columns(text) <= width:
        return text
    while columns(text) + 1 > width:
        text = text[:-1]
    return text + "…"


def what_next(name):
    undo = "2: Ångra den senaste träffen mot "
    return ("\nVad nu?\n1: En träff till\n" + undo + cut(name, 80 - columns(undo)) +
            "\n3: Ändra en stridande\n4: Avsluta\n5: Ta bort en stridande\n6: Börja en ny strid (den här sparas)\n")


def contents(path):
    """The file's bytes, or None where it does not exist."""
    if not os.path.exists(path):
        return None
    with open(path, "rb") as file:
        return file.read()


def last_hit(path):
    """The number and seed of the hit saved last."""
    with closing(sqlite3.connect(path)) as db, db:
        return db.execute("SELECT id, seed FROM hit ORDER BY id DESC LIMIT 1").fetchone()


def stored_hits(path):
    with closing(sqlite3.connect(path)) as db, db:
        return db.execute("SELECT hit.id, name, seed FROM hit JOIN combatant ON combatant.id = hit.combatant "
                          "ORDER BY hit.id").fetchall()


class Folder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.path = os.path.join(self.folder, "strid.sqlite")

    def fight(self, answers, *args):
        return skada_run.run(EXE, [f"--fight={self.path}", *args], "".join(a + "\n" for a in answers))


# ---- A fight on the terminal, screen by screen --------------------------------------------------
# The fight's own screens are written out here; the questions and report of each hit are the
# single consultation's, run alone on the seed the fight stored for the hit, less the questions
# the fight knows the answers to.

BODY_AREAS = ["Huvud", "Vänster arm", "Höger arm", "Bröstkorg", "Buk", "Vänster ben", "Höger ben"]
LEFT_HAND, LEFT_ARM = "12", 1  # the sub-area every hit here strikes, and the index of its body area
TALLY_LINE = re.compile(r"^(Trauma|Smärta|Blödningstakt) *: (-?\d+)$", re.M)


@dataclass
class StoredHit:
    """What the running state shows of one hit, from the consultation's report and record."""
    number: int
    sub_area: str
    total_damage: int
    tally: tuple
    bones: list
    severed: list
    wounds: list  # (text, how often), in the order they first came up
    knockback: str


@dataclass
class Combatant:
    name: str
    strength: int
    toughness: int
    armour: list = None  # absorption by body area, -1 for none stored; None: never asked
    hits: list = field(default_factory=list)

    def stored_absorption(self):
        absorption = self.armour[LEFT_ARM] if self.armour else -1
        return absorption if absorption >= 0 else None

    def tally(self):
        return tuple(sum(hit.tally[i] for hit in self.hits) for i in range(3))


def tally_text(tally):
    return "Trauma: %d  Smärta: %d  Blödningstakt: %d" % tally


def knockback_text(record):
    knockback = record["knockback"]
    if knockback is None:
        return "ingen knuff"
    return ("flyger bak %dm" if knockback["kind"] == "thrown" else "knuffas tillbaka %dm") % knockback["metres"]


def wound_lines(record):
    """The wound texts a hit adds to the running state: each text a roll printed (a tooth count
    with its teeth, an organ by its text; a bone check is a broken bone, not a wound), without its
    line break, with how often it came up."""
    counts = {}
    for roll in (record["wounds"] or {"rolls": []})["rolls"]:
        if "teeth" in roll:
            text = roll["texts"][0] + str(roll["teeth"]) + roll["texts"][1]
        elif "organ" in roll:
            text = roll["organ"]["text"]
        elif roll["texts"]:
            text = roll["texts"][0]
        else:
            continue
        text = text.rstrip("\n ")
        counts[text] = counts.get(text, 0) + 1
    return list(counts.items())


def hit_numbers(hits):
    if len(hits) == 1:
        return f"träff {hits[0]}"
    if len(hits) <= 6:
        return "träff " + ", ".join(map(str, hits[:-1])) + f" och {hits[-1]}"
    return f"{len(hits)} träffar: " + ", ".join(map(str, hits[:3])) + " … " + ", ".join(map(str, hits[-3:]))


def folded(items):
    """(text, how often, in which hits) for each text of `items` (text, hit, how often), once, in
    the order they first came up."""
    found = {}
    for text, hit, times in items:
        entry = found.setdefault(text, [0, []])
        entry[0] += times
        if hit not in entry[1]:
            entry[1].append(hit)
    return [(text, times, hits) for text, (times, hits) in found.items()]


def times_and_hits(times, hits):
    return f"({hit_numbers(hits)})" if times == 1 else f"({times} gånger, {hit_numbers(hits)})"


def running_state(c):
    """The combatant's state under a hit: everything its hits left, each text once with how often
    it came up and in which hits, and the last knockback."""
    text = f"{c.name}: {len(c.hits)} " + ("träff" if len(c.hits) == 1 else "träffar") + "\n"
    text += "  " + tally_text(c.tally()) + "\n"
    for (bone, sub_area), times, hits in folded([((b, h.sub_area), h.number, 1) for h in c.hits for b in h.bones]):
        text += f"  Brutet ben: {bone} ({sub_area}, {times_and_hits(times, hits)[1:]}\n"
    for part, times, hits in folded([(p, h.number, 1) for h in c.hits for p in h.severed]):
        text += f"  Avhuggen: {part} {times_and_hits(times, hits)}\n"
    for wound, times, hits in folded([(w, h.number, n) for h in c.hits for w, n in h.wounds]):
        text += f"  {wound} {times_and_hits(times, hits)}\n"
    if c.hits:
        text += f"  Senaste knuff: {c.hits[-1].knockback} (träff {c.hits[-1].number})\n"
    return text


def table(over, heads, rows):
    """Cells right-aligned as wide as the widest, the name (the second) left-aligned in what the
    others leave of 80 columns and cut with an ellipsis; no line ends in spaces."""
    widths = [max([columns(heads[i]), columns(over[i])] + [columns(r[i]) for r in rows]) for i in range(len(heads))]
    widths[1] = 80 - (sum(widths) - widths[1] + len(heads) - 1)

    def line(cells):
        out = []
        for i, cell in enumerate(cells):
            cell = cut(cell, widths[i]) if i == 1 else cell
            pad = " " * (widths[i] - columns(cell))
            out.append(cell + pad if i == 1 else pad + cell)
        return " ".join(out).rstrip() + "\n"
    return (line(over) if any(over) else "") + line(heads) + "".join(line(r) for r in rows)


def combatant_table(combatants):
    if not combatants:
        return "Inga stridande än.\n"
    rows = [[str(i), c.name, str(len(c.hits)), *map(str, c.tally()), str(sum(len(h.bones) for h in c.hits)),
             str(sum(len(h.severed) for h in c.hits))] for i, c in enumerate(combatants, 1)]
    return table(["", "", "", "", "", "Blödnings-", "Brutna", "Avhuggna"],
                 ["Nr", "Namn", "Träffar", "Trauma", "Smärta", "takt", "ben", "delar"], rows)


def defender_table(combatants):
    rows = [[str(i), c.name, str(c.strength), str(c.toughness)] +
            [str(a) if a >= 0 else "-" for a in (c.armour or [-1] * 7)] for i, c in enumerate(combatants, 1)]
    return table([""] * 11, ["Nr", "Namn", "Styrka", "Tålighet", "Huvud", "V arm", "H arm", "Bröstk.", "Buk",
                             "V ben", "H ben"], rows) + \
        "Absorbering per kroppsdel; V = vänster, H = höger, - = inget sparat.\n"


def defender_line(c):
    stored = [f"{area} {a}" for area, a in zip(BODY_AREAS, c.armour or [-1] * 7) if a >= 0]
    line = f"Styrka {c.strength}, tålighet {c.toughness}, "
    if not stored:
        return line + "ingen absorbering sparad (den frågas vid träff).\n"
    return line + "absorbering: " + ", ".join(stored) + ("." if len(stored) == 7 else " (övriga frågas vid träff).") + "\n"


def list_screen(path, combatants, notice=""):
    return f"Strid i {path}\n" + combatant_table(combatants) + "\n0: Avsluta\n" + notice + LIST_PROMPT


def new_combatant(c):
    """The answers that make `c`, and the screen that asks them."""
    answers = [c.name, str(c.strength), str(c.toughness)] + (["1"] + [str(a) for a in c.armour] if c.armour else ["2"])
    screen = f"Stridande: {c.name}\nStyrka: Tålighet: Spara rustningens absorbering per kroppsdel?\n1: Ja\n2: Nej\n"
    if c.armour:
        screen += "".join(f"Absorbering på {area} (-1 = inget sparat, frågas vid träff): " for area in BODY_AREAS)
    return answers, screen


def cut_to_the_left_hand(damage, absorption, defender=None):
    """The answers of a cut of `damage` to the left hand: no lethal attack, no aim points, no
    quick attack; the armour question answered no where `absorption` is None. In the fight an
    absorption stored is not asked; the consultation answers yes, types it, and types the defender."""
    armour = ["2"] if absorption is None else ["1", str(absorption)] if defender else []
    answers = ["1", "1", "5", LEFT_HAND] + armour + [str(damage), "1", "1"]
    return answers + ([str(defender.strength), str(defender.toughness)] if defender else [])


def consult(seed, answers):
    """The single consultation of a hit on `seed`: its screens on a terminal, and its record."""
    typed = "".join(a + "\n" for a in answers)
    status, output, stderr = skada_run.run_on_terminal(EXE, ["--seed", str(seed)], typed)
    assert status == 0, stderr
    record = skada_run.run(EXE, ["--seed", str(seed), "--json"], typed)
    assert record.status == 0, record.err
    return output.decode().split(CLEAR_SEQUENCE), json.loads(record.out)


def hit_screens(c, damage, number, seed):
    """The screens of a cut on `c`, saved as hit `number`: the consultation's on the same seed,
    less the strength and toughness (their screen stays empty) and the armour question where the
    fight has an absorption stored; then the note that it is saved, the state and what next.
    Adds the hit to `c`."""
    absorption = c.stored_absorption()
    screens, record = consult(seed, cut_to_the_left_hand(damage, absorption, defender=c))
    screens[0] = f"Träffen mot {c.name}\n" + defender_line(c) + screens[0]
    screens[screens.index(skada_run.STRENGTH_PROMPT + skada_run.TOUGHNESS_PROMPT)] = ""
    if absorption is not None:
        asked = screens.index(skada_run.armour_question(record["subArea"]["name"]))
        assert screens[asked + 1] == skada_run.ABSORPTION_PROMPT
        del screens[asked:asked + 2]
    tally = dict(TALLY_LINE.findall(screens[-1]))
    checks = [roll["boneCheck"] for roll in record["wounds"]["rolls"] if "boneCheck" in roll]
    severing = record["wounds"]["severing"]
    c.hits.append(StoredHit(number=number, sub_area=record["subArea"]["name"], total_damage=record["totalDamage"],
                            tally=tuple(int(tally[label]) for label in ("Trauma", "Smärta", "Blödningstakt")),
                            bones=[check["name"] for check in checks if check["broken"]],
                            severed=[severing["part"]["name"]] if severing and severing["severed"] else [],
                            wounds=wound_lines(record), knockback=knockback_text(record)))
    screens[-1] += f"\nTräffen är sparad som träff {number}.\n\n" + running_state(c) + what_next(c.name)
    return screens


def hit_lines(lead, c, hit, end):
    return (f"{lead} träff {hit.number} mot {c.name}, {hit.sub_area}, total skada {hit.total_damage}{end}\n"
            f"  {tally_text(hit.tally)}\n")


def undo_screens(c):
    """The screens of the undo of the last hit on `c`, confirmed, which takes it from `c`: the hit
    it will undo and the question, then what was undone and the state."""
    gone = c.hits.pop()
    return [hit_lines("Ångra", c, gone, "?") + "1: Ja, ångra den\n2: Nej\n",
            hit_lines("Ångrad:", c, gone, "") + "\n" + running_state(c) + what_next(c.name)]


def fold(text):
    """`text` folded as the fight folds its sentences: at spaces within 80 columns, later lines
    indented by four (the names here are of one column a character)."""
    return "".join("\n".join(textwrap.wrap(line, 80, subsequent_indent="    ", break_on_hyphens=False)) + "\n"
                   for line in text.rstrip("\n").split("\n"))


def pick_screen(title, question, fighters):
    return title + "\n" + defender_table(fighters) + "\n" + question + " Nummer (0 = ingen): "


# 64 bytes: cut on the list and in the menu, whole where it fits.
LONG_NAME = "'); DROP TABLE hit; -- Orm Järnhand av Skogsbacka, den siste"
LONG_NAME += "x" * (64 - len(LONG_NAME.encode()))


class AFightOnTheTerminal(Folder):
    """The fight of three combatants, five hits, an undo, quitting and resuming at 80 × 24, screen
    by screen; every line of the fight's own within 80 columns."""

    def play(self, args, typed, saved):
        """Runs the fight on the terminal; `saved` gets the number and seed of each hit as it is saved."""
        answers = []
        for answer in typed:
            if isinstance(answer, int):  # the hit saved as number `answer`
                answers.append(skada_run.Await(f"Träffen är sparad som träff {answer}.",
                                               lambda: saved.append(last_hit(self.path))))
            else:
                answers.append(answer + "\n")
        return skada_run.run_on_terminal(EXE, [f"--fight={self.path}", *args], answers)

    def assert_screens(self, output, expected, consulted):
        screens = output.decode().split(CLEAR_SEQUENCE)
        for at, (screen, wanted) in enumerate(zip(screens, expected)):
            with self.subTest(screen=at):
                self.assertEqual(screen, wanted)
        self.assertEqual(len(screens), len(expected))
        self.assertEqual(output.count(b"\x1b"), 2 * (len(screens) - 1), "no escape but the clearing")
        # The fight's own lines, not the consultation's report, keep within 80 columns; each
        # prompt as a terminal shows it, with the answer typed after it and a line of its own.
        report = {line for screen in consulted for line in screen.split("\n")}
        for line in output.decode().replace(CLEAR_SEQUENCE, "\n").split("\n"):
            for asked in re.split(r"(?<=: )(?=[A-ZÅÄÖ0-9])", line) if line not in report else ():
                self.assertLessEqual(columns(asked), 80, asked)

    def test_three_combatants_five_hits_an_undo_quitting_and_resuming(self):
        gudrun, bjorn, orm = Combatant("Gudrun", 10, 12), Combatant("Björn", 12, 10, [-1, 3, -1, -1, -1, -1, -1]), \
            Combatant(LONG_NAME, 9, 9)
        digits = "Ett namn av bara siffror går inte: skriv ett nummer från listan eller ett namn.\n"
        saved = []
        left_hand = cut_to_the_left_hand
        # The first evening: refusals, three new combatants, "gudrun" picks Gudrun, an undo, a
        # change that keeps what an empty line keeps, and 0 to end.
        typed = ["", "1234", *new_combatant(gudrun)[0], *left_hand(40, None), 1, "1",
                 *new_combatant(bjorn)[0], *left_hand(40, 3), 2, "1",
                 *new_combatant(orm)[0], *left_hand(40, None), 3, "1",
                 "gudrun", *left_hand(60, None), 4, "2", "1", "1",
                 "2", *left_hand(40, 3), 5, "3", "2", "", "11", "", "", "", "", "", "", "", "0"]
        status, output, stderr = self.play(["--seed", "11"], typed, saved)
        self.assertEqual((status, stderr), (0, b""))
        self.assertEqual([number for number, _ in saved], [1, 2, 3, 4, 5], "the undone number is not given again")
        self.assertEqual([(h[0], h[1]) for h in stored_hits(self.path)],
                         [(1, "Gudrun"), (2, "Björn"), (3, LONG_NAME), (5, "Björn")])
        seeds = iter(seed for _, seed in saved)
        consulted = []

        def hit(c, damage, number):
            screens = hit_screens(c, damage, number, next(seeds))
            consulted.extend(screens)
            return screens

        fighters = []
        expected = ["", list_screen(self.path, fighters), list_screen(self.path, fighters, "Skriv ett namn.\n"),
                    list_screen(self.path, fighters, digits)]
        for c in (gudrun, bjorn, orm):
            expected.append(new_combatant(c)[1])
            fighters.append(c)
            expected += hit(c, 40, len(fighters))
            expected.append(list_screen(self.path, fighters))
        expected += hit(gudrun, 60, 4)
        after_a_later_hit = expected[-1]
        expected += undo_screens(gudrun)
        expected.append(list_screen(self.path, fighters))
        expected += hit(bjorn, 40, 5)
        expected.append(pick_screen("Ändra en stridande", "Vem ändras?", fighters))
        expected.append("Ändra Björn. En tom rad behåller värdet.\nStyrka (nu 12): Tålighet (nu 10): " + "".join(
            f"Absorbering på {area} (nu {'3' if area == 'Vänster arm' else 'inget'}, -1 = inget sparat): "
            for area in BODY_AREAS))
        bjorn.toughness = 11
        expected.append(list_screen(self.path, fighters, "Björn är ändrad.\n" + defender_line(bjorn)) +
                        f"Striden är sparad i {self.path}.\n")
        self.assert_screens(output, expected, consulted)
        # Every wound text of Gudrun's first hit stands on the screen after her second, folded.
        self.assertTrue(gudrun.hits[0].wounds)
        for text, _ in gudrun.hits[0].wounds:
            self.assertRegex(after_a_later_hit, rf"\n  {re.escape(text)} \([^\n]*träff 1[ )]")

        # Resumed: Gudrun's earlier wounds under her new hit, and the long name removed.
        saved.clear()
        typed = ["1", *left_hand(40, None), 6, "5", "3", "1"]
        status, output, stderr = self.play(["--seed", "12"], typed, saved)
        self.assertEqual((status, stderr), (0, b""), "the end of input at the list ends the fight")
        seeds = iter(seed for _, seed in saved)
        consulted = []
        expected = ["", list_screen(self.path, fighters)] + hit(gudrun, 40, 6)
        self.assertIn("(2 gånger, träff 1 och 6)", expected[-1])
        expected.append(pick_screen("Ta bort en stridande", "Vem tas bort?", fighters))
        expected.append(fold(f"Ta bort {LONG_NAME} ur striden med den enda träffen mot {LONG_NAME}? Filen behåller "
                             "inget av det.") + "1: Ja, ta bort\n2: Nej\n")
        fighters.remove(orm)
        expected.append(list_screen(self.path, fighters, fold(f"{LONG_NAME} är borttagen ur striden.")) +
                        f"\nStriden är sparad i {self.path}.\n")
        self.assert_screens(output, expected, consulted)
        with closing(sqlite3.connect(self.path)) as db, db:
            self.assertEqual(db.execute("SELECT name FROM combatant ORDER BY id").fetchall(), [("Gudrun",), ("Björn",)])
            self.assertEqual(db.execute("SELECT count(*) FROM hit WHERE combatant NOT IN (SELECT id FROM combatant)"
                                        ).fetchone(), (0,))
        for path in (self.path, self.path + "-wal"):
            self.assertNotIn("Skogsbacka".encode(), contents(path) or b"", "nothing of the removed is kept")

        # A new fight from the loop; the old one kept beside it and shown by --status of its file.
        saved.clear()
        status, output, stderr = self.play(["--seed", "13"], ["2", *left_hand(40, 3), 7, "6", "1", "0"], saved)
        self.assertEqual((status, stderr), (0, b""))
        kept, = [os.path.join(self.folder, f) for f in os.listdir(self.folder) if re.fullmatch(
            r"strid-\d{8}-\d{6}\.sqlite", f)]
        seeds = iter(seed for _, seed in saved)
        consulted = []
        expected = ["", list_screen(self.path, fighters)] + hit(bjorn, 40, 7)
        expected.append(fold(f"Börja en ny strid i {self.path}? Den här striden sparas då som {kept}, och skada "
                             f"--fight={kept} --status visar den.") + "1: Ja, börja en ny strid\n2: Nej\n")
        expected.append(list_screen(self.path, [], fold(f"En ny strid börjar. Den förra är sparad som {kept}.")) +
                        f"Striden är sparad i {self.path}.\n")
        self.assert_screens(output, expected, consulted)
        old = skada_run.run(EXE, [f"--fight={kept}", "--status"])
        self.assertEqual((old.status, old.text), (0, running_state(gudrun) + running_state(bjorn)))
        self.assertEqual(skada_run.run(EXE, [f"--fight={self.path}", "--status"]).text, "Inga stridande än.\n")

        # The end of input within a hit: that hit is not saved, and says so.
        done = self.fight(["Ulf", "10", "10", "2", "1", "1"])
        self.assertEqual((done.status, done.err.decode()),
                         (1, skada_run.INPUT_ENDED + f"skada: träffen sparades inte; allt som sparades före finns kvar "
                                                     f"i {self.path}.\n"))
        with closing(sqlite3.connect(self.path)) as db, db:
            self.assertEqual(db.execute("SELECT count(*) FROM hit").fetchone(), (0,))


class Names(Folder):
    def test_refused_names_get_a_notice_and_the_question_again(self):
        cases = [("123", "Ett namn av bara siffror går inte: skriv ett nummer från listan eller ett namn.\n"),
                 ("a\x01b", "Namnet får inte innehålla styrtecken.\n"),
                 ("x" * 65, "Namnet är för långt: högst 64 byte.\n"),
                 ("Li" + "\u2066" * 12, "Namnet får inte innehålla osynliga tecken.\n"),  # shows as "Li"
                 ("Bo\u200b", "Namnet får inte innehålla osynliga tecken.\n"),  # a zero-width space
                 ("\xc3", None)]
        for name, notice in cases:
            with self.subTest(name=name):
                data = (name.encode("utf-8", "surrogateescape") if name != "\xc3" else b"\xc3") + b"\n"
                done = skada_run.run(EXE, [f"--fight={self.path}"], data)
                self.assertEqual(done.status, 0, "the end of input at the list ends the fight")
                out = done.out.decode("utf-8", "replace")
                # The reason stands on the screen that asks again, above the question.
                self.assertIn("0: Avsluta\n" + (notice or "Namnet är inte giltig UTF-8.\n") + LIST_PROMPT, out)
                self.assertEqual(out.count(LIST_PROMPT), 2)

    def test_any_utf8_name_is_kept_as_typed(self):
        name = "Åsa 'Järnhand' \"; DROP TABLE combatant; -- 漢字"
        done = self.fight([name, "10", "10", "2"] + HIT + ["4"], "--seed", "1")
        self.assertEqual(done.status, 0, done.err)
        status = skada_run.run(EXE, [f"--fight={self.path}", "--status"])
        self.assertTrue(status.out.decode().startswith(name + ": 1 träff\n"))


class StatusAndUndo(Folder):
    def test_status_as_json_and_the_undo_of_a_named_combatant(self):
        import json
        done = self.fight(["Anna", "10", "10", "2"] + HIT + ["1", "Anna"] + HIT + ["4"], "--seed", "5")
        self.assertEqual(done.status, 0, done.err)
        state = json.loads(skada_run.run(EXE, [f"--fight={self.path}", "--status", "--json"]).out)
        anna = state["combatants"][0]
        self.assertEqual((anna["name"], anna["hits"]), ("Anna", 2))
        with closing(sqlite3.connect(self.path)) as db, db:
            records = [json.loads(r) for (r,) in db.execute("SELECT record FROM hit ORDER BY id")]
        self.assertEqual(anna["trauma"], sum(r["wounds"]["tally"]["trauma"] for r in records))
        self.assertEqual(anna["bleedRate"], sum(r["wounds"]["tally"]["bleedRate"] for r in records))
        undone = skada_run.run(EXE, [f"--fight={self.path}", "--undo", "ANNA"])  # whatever the case
        self.assertEqual(undone.status, 0)
        self.assertTrue(undone.out.decode().startswith("Ångrad: träff 2 mot Anna, Vänster hand, total skada 40\n"
                                                       "  Trauma: "))
        self.assertEqual(len(stored_hits(self.path)), 1)
        assert_sums_kept(self, self.path)
        nobody = skada_run.run(EXE, [f"--fight={self.path}", "--undo", "Bo"])
        self.assertEqual((nobody.status, nobody.err.decode()), (7, "skada: ingen stridande heter Bo.\n"))

    def test_the_default_fight_without_fight_and_a_new_fight_from_the_command_line(self):
        if skada_run.RUNNER:
            self.skipTest("the default fight of Windows is under %APPDATA%, which the emulator sets itself")
        env = dict(os.environ, XDG_DATA_HOME=self.folder)
        default = os.path.join(self.folder, "skada", "strid.sqlite")

        def skada(*args, typed=""):
            done = subprocess.run([EXE, *args], input=typed.encode(), capture_output=True, env=env, timeout=30)
            return done.returncode, done.stdout.decode(), done.stderr.decode()

        status, out, err = skada("--fight", typed=hits_input("Anna", 2))
        self.assertEqual((status, err), (0, ""))
        self.assertTrue(out.endswith(f"Striden är sparad i {default}.\n"))
        status, out, _ = skada("--status")
        self.assertEqual(status, 0)
        self.assertTrue(out.startswith("Anna: 2 träffar\n"))
        status, out, _ = skada("--undo", "anna")
        self.assertEqual(status, 0)
        self.assertTrue(out.startswith("Ångrad: träff 2 mot Anna, "))
        self.assertTrue(skada("--status")[1].startswith("Anna: 1 träff\n"))
        # A new fight in the same file; the old one beside it, stamped with the date and time.
        status, out, err = skada("--new-fight")
        self.assertEqual((status, err), (0, ""))
        kept, = [os.path.join(self.folder, "skada", f) for f in os.listdir(os.path.join(self.folder, "skada"))
                 if re.fullmatch(r"strid-\d{8}-\d{6}\.sqlite", f)]
        self.assertIn("\n0: Avsluta\n" + fold(f"En ny strid börjar. Den förra är sparad som {kept}.") + LIST_PROMPT, out)
        self.assertIn("Inga stridande än.\n", out)
        self.assertEqual(skada("--status")[1], "Inga stridande än.\n")
        self.assertTrue(skada(f"--fight={kept}", "--status")[1].startswith("Anna: 1 träff\n"))
        self.assertEqual(skada("--new-fight", "--status")[:1], (2,))

    def test_a_record_beyond_a_mebibyte_is_kept_with_its_rolls_counted_by_row(self):
        import json
        done = self.fight(["Jätte", "10", "10", "2", "1", "1", "5", "12", "2", "300000", "1", "1", "4"], "--seed", "4")
        self.assertEqual(done.status, 0, done.err)
        self.assertIn("Träffen är sparad som träff 1.\nPosten blev över 1 MiB och sparades med sårslagen räknade "
                      "per rad i stället för uppräknade.\n", done.out.decode())
        with closing(sqlite3.connect(self.path)) as db, db:
            (text, abridged, trauma), = db.execute("SELECT record, abridged, trauma FROM hit").fetchall()
        record = json.loads(text)
        self.assertEqual((abridged, record["abridged"]), (1, True))
        self.assertLessEqual(len(text.encode()), 1 << 20)
        # 30000 wound rolls on a table of ten rows.
        self.assertEqual(sum(r["count"] for r in record["rollsByRow"]) + record["facesAboveTheTable"], 30000)
        self.assertEqual(str(record["tally"]["trauma"]), trauma)

    def test_a_stored_seed_replays_the_hit_alone(self):
        done = self.fight(["Anna", "10", "10", "2"] + HIT + ["4"], "--seed", "99")
        self.assertEqual(done.status, 0, done.err)
        (_, _, seed), = stored_hits(self.path)
        self.assertEqual(seed, 99)


def earlier_version_file(path, version):
    """A fight as an earlier version of the program wrote it: version 1 the tables alone, version 2
    with their indexes, version 3 with each combatant's sums beside it, version 4 with each name's
    key and hit numbers never given twice; before version 4 a hit's number can come again after an
    undo, and in all of them a removed combatant's id can. Two combatants, three hits, a Trauma past
    64 bits on each of two hits of the first."""
    with closing(sqlite3.connect(path)) as db, db:
        db.executescript(
            "CREATE TABLE combatant(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, strength INTEGER NOT NULL,"
            " toughness INTEGER NOT NULL, absorb1 INTEGER, absorb2 INTEGER, absorb3 INTEGER, absorb4 INTEGER,"
            " absorb5 INTEGER, absorb6 INTEGER, absorb7 INTEGER);"
            "CREATE TABLE hit(id INTEGER PRIMARY KEY, combatant INTEGER NOT NULL REFERENCES combatant(id),"
            " seed INTEGER, sub_area INTEGER NOT NULL, total_damage INTEGER NOT NULL, reduced_damage INTEGER NOT NULL,"
            " trauma TEXT NOT NULL, pain TEXT NOT NULL, bleed_rate TEXT NOT NULL,"
            " knockback_kind INTEGER NOT NULL, knockback_metres INTEGER NOT NULL,"
            " record TEXT NOT NULL, abridged INTEGER NOT NULL);"
            "CREATE TABLE bone(hit INTEGER NOT NULL REFERENCES hit(id), sub_area INTEGER NOT NULL, name TEXT NOT NULL);"
            "CREATE TABLE severed(hit INTEGER NOT NULL REFERENCES hit(id), sub_area INTEGER NOT NULL);"
            "CREATE TABLE wound(hit INTEGER NOT NULL REFERENCES hit(id), text TEXT NOT NULL, count INTEGER NOT NULL);"
            "INSERT INTO combatant(name, strength, toughness) VALUES ('Gammal', 10, 10), ('Äldre', 12, 8);"
            "INSERT INTO hit VALUES (1, 1, 3, 12, 40, 40, '18446744073709551616', '2', '3', 1, 4, '{}', 0),"
            " (2, 2, 4, 3, 20, 20, '5', '1', '7', 0, 0, '{}', 0),"
            " (3, 1, 5, 12, 40, 40, '18446744073709551615', '10', '1', 2, 2, '{}', 0);"
            "INSERT INTO bone VALUES (1, 12, 'Benpipa'), (3, 12, 'Benpipa');"
            "INSERT INTO severed VALUES (1, 12);"
            "INSERT INTO wound VALUES (1, 'Köttsår.', 3), (2, 'Köttsår.', 1), (3, 'Artärblödning.', 1);"
            "PRAGMA application_id = 1399546212; PRAGMA user_version = 1;")
        if version >= 2:
            db.executescript(
                "CREATE INDEX hit_by_combatant ON hit(combatant, id, trauma, pain, bleed_rate, knockback_kind,"
                " knockback_metres);"
                "CREATE INDEX bone_by_hit ON bone(hit); CREATE INDEX severed_by_hit ON severed(hit);"
                "CREATE INDEX wound_by_hit ON wound(hit); PRAGMA user_version = 2;")
        if version >= 3:
            db.executescript(
                "ALTER TABLE combatant ADD COLUMN hits INTEGER NOT NULL DEFAULT 0;"
                "ALTER TABLE combatant ADD COLUMN trauma TEXT NOT NULL DEFAULT '0';"
                "ALTER TABLE combatant ADD COLUMN pain TEXT NOT NULL DEFAULT '0';"
                "ALTER TABLE combatant ADD COLUMN bleed_rate TEXT NOT NULL DEFAULT '0';"
                "ALTER TABLE combatant ADD COLUMN broken_bones INTEGER NOT NULL DEFAULT 0;"
                "ALTER TABLE combatant ADD COLUMN severed_parts INTEGER NOT NULL DEFAULT 0;"
                "ALTER TABLE combatant ADD COLUMN wound_lines INTEGER NOT NULL DEFAULT 0;"
                "UPDATE combatant SET hits = 2, trauma = '36893488147419103231', pain = '12', bleed_rate = '4',"
                " broken_bones = 2, severed_parts = 1, wound_lines = 2 WHERE id = 1;"
                "UPDATE combatant SET hits = 1, trauma = '5', pain = '1', bleed_rate = '7', wound_lines = 1"
                " WHERE id = 2; PRAGMA user_version = 3;")
        if version == 4:
            db.executescript(
                "CREATE TABLE hit4(id INTEGER PRIMARY KEY AUTOINCREMENT, combatant INTEGER NOT NULL"
                " REFERENCES combatant(id), seed INTEGER, sub_area INTEGER NOT NULL, total_damage INTEGER NOT NULL,"
                " reduced_damage INTEGER NOT NULL, trauma TEXT NOT NULL, pain TEXT NOT NULL, bleed_rate TEXT NOT NULL,"
                " knockback_kind INTEGER NOT NULL, knockback_metres INTEGER NOT NULL,"
                " record TEXT NOT NULL, abridged INTEGER NOT NULL);"
                "INSERT INTO hit4 SELECT * FROM hit; DROP TABLE hit; ALTER TABLE hit4 RENAME TO hit;"
                "CREATE INDEX hit_by_combatant ON hit(combatant, id, trauma, pain, bleed_rate, knockback_kind,"
                " knockback_metres);"
                "ALTER TABLE combatant ADD COLUMN name_key TEXT NOT NULL DEFAULT '';"
                "CREATE INDEX combatant_by_key ON combatant(name_key);"
                "UPDATE combatant SET name_key = lower(name) WHERE id = 1;"
                "UPDATE combatant SET name_key = 'äldre' WHERE id = 2; PRAGMA user_version = 4;")


def assert_sums_kept(test, path):
    """Each combatant's sums kept beside it are those of its stored hits, the tallies exactly."""
    with closing(sqlite3.connect(path)) as db, db:
        kept = db.execute("SELECT id, hits, trauma, pain, bleed_rate, broken_bones, severed_parts, wound_lines"
                          " FROM combatant ORDER BY id").fetchall()
        summed = []
        for (combatant, *_) in kept:
            hits = db.execute("SELECT trauma, pain, bleed_rate FROM hit WHERE combatant = ?", (combatant,)).fetchall()
            counts = [db.execute(f"SELECT count(*) FROM {table} JOIN hit ON {table}.hit = hit.id WHERE combatant = ?",
                                 (combatant,)).fetchone()[0] for table in ("bone", "severed", "wound")]
            summed.append((combatant, len(hits), *(str(sum(int(h[i]) for h in hits)) for i in range(3)), *counts))
    test.assertEqual(kept, summed)


class DataFolder(Folder):
    def test_a_fight_without_a_file_is_kept_in_the_data_folder_which_is_made(self):
        data = os.path.join(self.folder, "data", "hem")
        for variable, value, path in (("XDG_DATA_HOME", data, os.path.join(data, "skada", "strid.sqlite")),
                                      ("HOME", self.folder, os.path.join(self.folder, ".local", "share", "skada",
                                                                         "strid.sqlite"))):
            with self.subTest(variable=variable), mock.patch.dict(os.environ, {variable: value}):
                if variable == "HOME":
                    os.environ.pop("XDG_DATA_HOME", None)
                done = skada_run.run(EXE, ["--fight"], "".join(a + "\n" for a in ["Anna", "10", "10", "2"] + HIT + ["4"]))
                self.assertEqual(done.status, 0, done.err)
                self.assertEqual([(hit[0], hit[1]) for hit in stored_hits(path)], [(1, "Anna")])


class FilesItCannotUse(Folder):
    def assert_refused(self, status, message, args=()):
        before = contents(self.path)
        done = self.fight(["Anna", "10", "10", "2"] + HIT + ["4"], *args)
        self.assertEqual((done.status, done.err.decode()), (status, message))
        self.assertEqual(contents(self.path), before)

    def test_not_a_fight(self):
        with open(self.path, "wb") as file:
            file.write(b"Inte en databas, bara text.\n" * 200)
        self.assert_refused(3, f"skada: {self.path} är ingen strid från skada. Filen lämnas orörd.\n")

    def test_a_foreign_sqlite_file(self):
        with closing(sqlite3.connect(self.path)) as db, db:
            db.execute("CREATE TABLE notes(text)")
        self.assert_refused(3, f"skada: {self.path} är ingen strid från skada. Filen lämnas orörd.\n")

    def test_a_fight_from_a_newer_version(self):
        earlier_version_file(self.path, 2)
        with closing(sqlite3.connect(self.path)) as db, db:
            db.execute("PRAGMA user_version = 1000")
        self.assert_refused(4, f"skada: {self.path} är sparad av en nyare version av skada. Filen lämnas orörd.\n")

    def test_a_missing_folder(self):
        self.path = os.path.join(self.folder, "saknas", "strid.sqlite")
        self.assert_refused(5, f"skada: mappen för {self.path} finns inte.\n")

    def test_read_only_file_and_folder_for_an_unprivileged_user(self):
        if shutil.which("setpriv") is None or os.geteuid() != 0:
            self.skipTest("needs root and setpriv to run as an unprivileged user")
        os.chmod(self.folder, 0o755)
        self.fight(["Anna", "10", "10", "2"] + HIT + ["4"])
        for name, mode in (("strid.sqlite", 0o444), ("ny.sqlite", None)):
            with self.subTest(file=name):
                path = os.path.join(self.folder, name)
                if mode is not None:
                    os.chmod(path, mode)
                os.chmod(self.folder, 0o555)
                before = contents(path)
                done = subprocess.run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", EXE,
                                       f"--fight={path}"], input=b"Anna\n", capture_output=True, timeout=30)
                self.assertEqual(done.returncode, 5, done.stderr)
                self.assertEqual(done.stderr.decode(),
                                 f"skada: {path} går inte att skriva till eller skapa. Filen lämnas orörd.\n")
                self.assertEqual(contents(path), before)
                os.chmod(self.folder, 0o755)

    def test_a_full_disk(self):
        disk = tempfile.mkdtemp()
        self.addCleanup(os.rmdir, disk)
        if os.geteuid() != 0 or subprocess.run(["mount", "-t", "tmpfs", "-o", "size=512k", "tmpfs", disk],
                                               capture_output=True).returncode != 0:
            self.skipTest("needs to mount a small tmpfs (root)")
        self.addCleanup(subprocess.run, ["umount", disk])
        self.path = os.path.join(disk, "strid.sqlite")
        self.assertEqual(self.fight(["Anna", "10", "10", "2"] + HIT + ["4"]).status, 0)
        filler = os.open(os.path.join(disk, "fyllnad"), os.O_WRONLY | os.O_CREAT)
        try:
            while os.write(filler, b"\0" * 1024):
                pass
        except OSError:  # the disk is full
            pass
        os.close(filler)
        before = contents(self.path)
        huge = ["1", "1", "5", "12", "2", "200000", "1", "1"]
        done = self.fight(["1"] + huge + ["4"])
        self.assertEqual(done.status, 6, done.err)
        self.assertIn(f"skada: kunde inte spara i {self.path} (är disken full?).", done.err.decode())
        os.remove(os.path.join(disk, "fyllnad"))
        self.assertEqual(contents(self.path), before)
        self.assertEqual(len(stored_hits(self.path)), 1)

    def test_an_earlier_version_is_read_as_it_is_and_brought_up_to_date_to_write(self):
        gammal = ("Gammal: 2 träffar\n  Trauma: 36893488147419103231  Smärta: 12  Blödningstakt: 4\n"
                  "  Brutet ben: Benpipa (Vänster hand, 2 gånger, träff 1 och 3)\n"
                  "  Avhuggen: Vänster hand (träff 1)\n  Köttsår. (3 gånger, träff 1)\n  Artärblödning. (träff 3)\n"
                  "  Senaste knuff: knuffas tillbaka 2m (träff 3)\n")
        aldre = "Äldre: 1 träff\n  Trauma: 5  Smärta: 1  Blödningstakt: 7\n  Köttsår. (träff 2)\n" \
                "  Senaste knuff: ingen knuff (träff 2)\n"
        # Trauma's column as wide as its 20 digits, the names in the 14 columns left.
        listed = (" " * 54 + "Blödnings- Brutna Avhuggna\n"
                  "Nr Namn           Träffar               Trauma Smärta       takt    ben    delar\n"
                  " 1 Gammal               2 36893488147419103231     12          4      2        1\n"
                  " 2 Äldre                1                    5      1          7      0        0\n")
        for version in (1, 2, 3, 4):
            with self.subTest(version=version):
                if os.path.exists(self.path):
                    os.remove(self.path)
                earlier_version_file(self.path, version)
                before = contents(self.path)
                status = skada_run.run(EXE, [f"--fight={self.path}", "--status"])
                self.assertEqual((status.status, status.text), (0, gammal + aldre))
                self.assertEqual(contents(self.path), before)
                # Opened to write, it is brought up to date before the list shows.
                opened = self.fight([])
                self.assertEqual(opened.status, 0)
                self.assertIn(listed + "\n0: Avsluta\n" + LIST_PROMPT, opened.text)
                with closing(sqlite3.connect(self.path)) as db, db:
                    self.assertEqual(db.execute("PRAGMA user_version").fetchone(), (6,))
                    self.assertIn(("hit_by_combatant",), db.execute("SELECT name FROM sqlite_master WHERE type = 'index'"))
                assert_sums_kept(self, self.path)
                self.assertEqual(skada_run.run(EXE, [f"--fight={self.path}", "--status"]).text, gammal + aldre)
                done = self.fight(["1"] + HIT + ["2", "1", "1", "2"] + HIT + ["4"], "--seed", "2")
                self.assertEqual(done.status, 0, done.err)
                assert_sums_kept(self, self.path)
                # Hit 4 undone, its number is not given again.
                self.assertEqual([h[0] for h in stored_hits(self.path)], [1, 2, 3, 5])
                # The old hits undone as they were saved, each combatant's last first: from the
                # command line (a name of ASCII, which every system's command line passes as it
                # is), and in the loop after a new hit on Äldre, hits 6, 5 and then the old 2.
                undo = skada_run.run(EXE, [f"--fight={self.path}", "--undo", "gammal"])
                self.assertEqual((undo.status, undo.err, undo.text),
                                 (0, b"", "Ångrad: träff 3 mot Gammal, Vänster hand, total skada 40\n"
                                          "  Trauma: 18446744073709551615  Smärta: 10  Blödningstakt: 1\n"))
                done = self.fight(["2"] + HIT + ["2", "1"] * 3 + ["4"], "--seed", "4")
                self.assertEqual((done.status, done.err), (0, b""))
                self.assertEqual(re.findall(r"Ångrad: träff (\d+) mot Äldre", done.text), ["6", "5", "2"])
                self.assertIn("Ångrad: träff 2 mot Äldre, Hals, total skada 20\n  Trauma: 5  Smärta: 1  Blödningstakt: 7\n"
                              "\nÄldre: 0 träffar\n", done.text)
                assert_sums_kept(self, self.path)
                self.assertEqual(skada_run.run(EXE, [f"--fight={self.path}", "--status"]).text.split("\n")[:3:2],
                                 ["Gammal: 1 träff", "  Brutet ben: Benpipa (Vänster hand, träff 1)"])
                # Äldre removed: the one added next does not get Äldre's id.
                done = self.fight(["1"] + HIT + ["5", "2", "1", "Ny", "10", "10", "2"] + HIT + ["4"], "--seed", "3")
                self.assertEqual(done.status, 0, done.err)
                with closing(sqlite3.connect(self.path)) as db, db:
                    self.assertEqual(db.execute("SELECT id, name FROM combatant ORDER BY id").fetchall(),
                                     [(1, "Gammal"), (3, "Ny")])


def hits_input(name, hits, new=True):
    """`hits` hits on a combatant, through a pipe, with its strength, toughness and no armour
    where it is new; the name picks it where it exists."""
    answers = [name, "10", "10", "2"] if new else [name]
    for i in range(hits):
        answers += HIT + (["1", name] if i + 1 < hits else ["4"])
    return "".join(a + "\n" for a in answers)


class DamagedFiles(Folder):
    """A fight whose file was damaged or edited by hand: each value beyond what the program writes
    refuses the whole file in every run, whether or not the run reads that row, and leaves it as
    it was, its header and journal mode included."""
    MOST = 2 ** 127 - 1
    LOOP, STATUS, JSON, UNDO = "loop", "status", "json", "undo"
    EVERY = (LOOP, STATUS, JSON, UNDO)
    # What is changed (SQL, one statement or more), and the runs it is tried with: a sum at the
    # edge of its range only by the run that would pass it.
    CASES = [
        ("UPDATE combatant SET trauma = '" + "9" * 60 + "'", EVERY),
        ("UPDATE combatant SET pain = '12x4'", EVERY),
        ("UPDATE combatant SET bleed_rate = '-'", EVERY),
        ("UPDATE hit SET trauma = '" + str(2 ** 126) + "'", EVERY),  # beyond any one hit's tally
        (f"UPDATE combatant SET trauma = '{MOST}'", (LOOP,)),  # the next hit's tally passes 2^127
        (f"UPDATE combatant SET trauma = '-{MOST}'", (UNDO,)),  # less the last hit's, it does too
        ("UPDATE bone SET sub_area = 99", EVERY),
        ("UPDATE severed SET sub_area = -1", EVERY),
        (f"UPDATE hit SET sub_area = {2 ** 31}", EVERY),  # typed, a sub-area is any 32-bit number
        ("UPDATE hit SET total_damage = 'mycket'", EVERY),
        (f"UPDATE combatant SET strength = {2 ** 31}", EVERY),
        ("UPDATE combatant SET absorb3 = -5", EVERY),
        ("UPDATE combatant SET hits = -1", EVERY),
        ("UPDATE combatant SET wound_lines = 0", EVERY),  # fewer than its wound texts
        ("UPDATE combatant SET hits = 5", EVERY),  # more than its hits
        ("UPDATE wound SET count = -1", EVERY),
        ("UPDATE hit SET knockback_kind = 7", EVERY),
        ("UPDATE combatant SET name = 'Anna' || char(27) || '[2J'", EVERY),
        ("UPDATE combatant SET name_key = 'bo'", EVERY),  # not the key of its name: never found by it
        ("UPDATE wound SET text = CAST(x'ff41' AS TEXT)", EVERY),
        ("UPDATE wound SET text = 'Två' || char(10) || 'rader'", EVERY),
        # A hit number beyond what JSON holds as a number, with its rows: the first hit's kept
        # in place of the second.
        ("DELETE FROM wound WHERE hit = 2; DELETE FROM bone WHERE hit = 2; DELETE FROM severed WHERE hit = 2;"
         f" UPDATE hit SET id = {2 ** 63 - 1} WHERE id = 2; UPDATE combatant SET"
         " wound_lines = (SELECT count(*) FROM wound), broken_bones = (SELECT count(*) FROM bone),"
         " severed_parts = (SELECT count(*) FROM severed)", EVERY),
        ("INSERT INTO bone VALUES (1, 12, ''); UPDATE combatant SET broken_bones = broken_bones + 1", EVERY),
        ("INSERT INTO wound VALUES (7, 'Köttsår.', 1); UPDATE combatant SET wound_lines = wound_lines + 1",
         EVERY),  # of a hit that is not there
        ("INSERT INTO hit SELECT 9, 7, seed, sub_area, total_damage, reduced_damage, trauma, pain, bleed_rate,"
         " knockback_kind, knockback_metres, record, abridged FROM hit WHERE id = 1", EVERY),  # of nobody
        ("ALTER TABLE wound DROP COLUMN count", EVERY),
        # The highest id given, lowered or lost: a removed combatant's id, or an undone hit's
        # number, would be given again.
        ("UPDATE sqlite_sequence SET seq = 0 WHERE name = 'combatant'", EVERY),
        ("DELETE FROM sqlite_sequence WHERE name = 'combatant'", EVERY),
        ("UPDATE sqlite_sequence SET seq = 1 WHERE name = 'hit'", EVERY),
        ("UPDATE sqlite_sequence SET seq = 'mycket' WHERE name = 'combatant'", EVERY),
        # A file in the rollback journal: refused before it is switched to WAL.
        ("PRAGMA journal_mode = DELETE; UPDATE combatant SET absorb3 = -5", EVERY),
    ]

    def test_a_value_out_of_range_refuses_the_file_and_leaves_it_untouched(self):
        fight = self.fight(["Anna", "10", "10", "2"] + HIT + ["1", "1"] + HIT + ["4"], "--seed", "3")
        self.assertEqual(fight.status, 0, fight.err)
        runs = {self.LOOP: (["1"] + HIT + ["4"], ()), self.STATUS: ([], ("--status",)),
                self.JSON: ([], ("--status", "--json")), self.UNDO: ([], ("--undo", "Anna"))}
        for number, (change, refused_by) in enumerate(self.CASES):
            path = os.path.join(self.folder, f"skadad{number}.sqlite")
            shutil.copyfile(self.path, path)
            with closing(sqlite3.connect(path)) as db, db:
                db.executescript(change)
            before = contents(path)
            for run in refused_by:
                with self.subTest(change=change, run=run):
                    answers, args = runs[run]
                    done = skada_run.run(EXE, [f"--fight={path}", *args], "".join(a + "\n" for a in answers))
                    self.assertEqual((done.status, done.err.decode()),
                                     (8, f"skada: {path} är skadad och kan inte läsas. Filen lämnas orörd.\n"))
                    self.assertEqual(contents(path), before)
                    self.assertEqual(sorted(os.listdir(self.folder)),
                                     sorted(["strid.sqlite"] + [f"skadad{n}.sqlite" for n in range(number + 1)]))


BRAIN_DAMAGE = ("Hjärna: Rollspelersonens hjärna har skadats vilket kan ge upphov till extremt allvaliga "
                "biverkningar.")
MAY_SURVIVE = "Det finns dock en liten chans att rollpersonen överlever."


class WhatItWritesItReadsBack(Folder):
    """Hits that once left a fight the program could not read, undo or add up."""

    def test_each_hit_reads_back_undoes_and_never_lowers_the_state(self):
        # (answers after the name and strength, the wound texts the state then lists of the hit,
        # the undo's lines: sub-area, total damage, the hit's own tally)
        cases = [
            # The skull's row of two texts: each its own line of the state, folded within 80 columns.
            (["2", "5", "2", "2", "11", "1", "1"], [f"  {BRAIN_DAMAGE} (träff 1)", f"  {MAY_SURVIVE} (träff 1)"],
             "Skalle, total skada 11\n  Trauma: 44  Smärta: 6  Blödningstakt: 2"),
            # No sub-area of the body, typed at the location question, typed as a sub-area, or
            # the draw of an area without a table: an empty tally.
            (["1", "1", "27", "2", "20", "1", "1"], [],
             "FEL!!!!!!!, total skada 20\n  Trauma: 0  Smärta: 0  Blödningstakt: 0"),
            (["1", "1", "5", "99", "2", "20", "1", "1"], [],
             "FEL!!!!!!!, total skada 20\n  Trauma: 0  Smärta: 0  Blödningstakt: 0"),
            (["1", "1", "5", "0", "2", "20", "1", "1"], [],
             "FEL!!!!!!!, total skada 20\n  Trauma: 0  Smärta: 0  Blödningstakt: 0"),
        ]
        for number, (answers, listed, undone) in enumerate(cases):
            with self.subTest(answers=answers):
                self.path = os.path.join(self.folder, f"strid{number}.sqlite")
                done = self.fight(["Anna", "10", "10", "2"] + answers + ["4"], "--seed", "0")
                self.assertEqual((done.status, done.err), (0, b""))
                self.assertIn("\nTräffen är sparad som träff 1.\n", done.text)
                status = skada_run.run(EXE, [f"--fight={self.path}", "--status"])
                self.assertEqual(status.status, 0, status.err)
                # Between the tally and the knockback: the wound texts alone.
                self.assertEqual(status.text.split("\n")[2:-2], "".join(fold(line) for line in listed).split("\n")[:-1])
                undo = skada_run.run(EXE, [f"--fight={self.path}", "--undo", "Anna"])
                self.assertEqual((undo.status, undo.err, undo.text), (0, b"", f"Ångrad: träff 1 mot Anna, {undone}\n"))

    def test_a_new_combatant_starts_from_nothing_whatever_defaults_the_file_gives(self):
        # The file's schema is input like its rows: with its counts' defaults edited, a combatant
        # added later still starts with no hits, bones, parts or wound lines, and the file reads.
        first = self.fight(["Anna", "10", "10", "2"] + HIT + ["4"], "--seed", "1")
        self.assertEqual(first.status, 0, first.err)
        with closing(sqlite3.connect(self.path)) as db, db:
            version = db.execute("PRAGMA schema_version").fetchone()[0]
            db.execute("PRAGMA writable_schema = ON")
            for column in ("hits", "broken_bones", "severed_parts", "wound_lines"):
                db.execute(f"UPDATE sqlite_master SET sql = replace(sql, '{column} INTEGER NOT NULL DEFAULT 0',"
                           f" '{column} INTEGER NOT NULL DEFAULT 1') WHERE name = 'combatant'")
            db.execute(f"PRAGMA schema_version = {version + 1}")
        # The same hit on the same seed: Bo's state is Anna's, but for its hit's number.
        added = self.fight(["Bo", "10", "10", "2"] + HIT + ["4"], "--seed", "1")
        self.assertEqual(added.status, 0, added.err)
        status = skada_run.run(EXE, [f"--fight={self.path}", "--status", "--json"])
        self.assertEqual(status.status, 0, status.err)
        anna, bo = json.loads(status.text)["combatants"]
        def shape(c):
            return [c["hits"], c["trauma"], c["pain"], c["bleedRate"],
                    *(len(c[items]) for items in ("brokenBones", "severed", "wounds"))]
        self.assertEqual(shape(bo), shape(anna))
        self.assertEqual(bo["hits"], 1)

    def test_a_blow_the_armour_takes_whole_adds_nothing(self):
        first = self.fight(["Anna", "10", "10", "2"] + HIT + ["4"], "--seed", "1")
        self.assertEqual(first.status, 0, first.err)
        before = skada_run.run(EXE, [f"--fight={self.path}", "--status"]).text.split("\n")[1]
        # Absorption 50 against a damage of 10, and the most absorption against a damage of 1.
        for absorption, damage in (("50", "10"), ("2147483647", "1")):
            with self.subTest(absorption=absorption):
                done = self.fight(["1", "1", "1", "5", "12", "1", absorption, damage, "1", "1", "4"], "--seed", "2")
                self.assertEqual(done.status, 0, done.err)
                report = done.text.split("Reducerad skada: ")[1]
                self.assertEqual(int(report.split("\n")[0]), int(damage) - int(absorption))
                self.assertIn("\nTrauma        : -", report)  # the hit's own report as the rules give it
                self.assertIn(".\nRustningen tog hela slaget: inget lades till.\n\nAnna: ", done.text)
                self.assertIn("\n" + before + "\n", done.text)
                self.assertEqual(skada_run.run(EXE, [f"--fight={self.path}", "--status"]).text.split("\n")[1], before)
        for _ in range(2):
            self.assertEqual(skada_run.run(EXE, [f"--fight={self.path}", "--undo", "Anna"]).status, 0)
        self.assertEqual(skada_run.run(EXE, [f"--fight={self.path}", "--status"]).text.split("\n")[1], before)


class LooksAndFilesMadeWhole(Folder):
    """What each run makes of a file that is missing, empty, a folder or damaged in its structure:
    a look or an undo writes nothing, and leaves the folder as it found it."""
    STATUS, JSON, UNDO, HIT_RUN = ("--status",), ("--status", "--json"), ("--undo", "Anna"), ()

    def damaged_copy(self, path, damage):
        earlier = os.path.join(self.folder, "hel.sqlite")
        if not os.path.exists(earlier):
            self.path = earlier
            self.assertEqual(self.fight(["Anna", "10", "10", "2"] + HIT + ["1", "1"] + HIT + ["4"]).status, 0)
        data = bytearray(contents(earlier))
        damage(data)
        with open(path, "wb") as file:
            file.write(data)

    def test_each_kind_of_file_in_each_run(self):
        def half(data):
            del data[len(data) // 2:]

        def magic(data):
            data[3] ^= 0x20  # "SQLite format 3" no more

        def first_page(data):
            data[100] = 0x2a  # the schema's page of no kind there is

        missing = "skada: {} finns inte. Ingen strid är sparad där.\n"
        not_a_fight = "skada: {} är ingen strid från skada. Filen lämnas orörd.\n"
        damaged = "skada: {} är skadad och kan inte läsas. Filen lämnas orörd.\n"
        nobody = "skada: ingen stridande heter Anna.\n"
        cases = [
            # what is there, the run, its status, its message on standard error, on standard output
            ("missing", self.STATUS, 9, missing, ""),
            ("missing", self.JSON, 9, missing, ""),
            ("missing", self.UNDO, 9, missing, ""),
            ("missing folder", self.STATUS, 9, missing, ""),
            ("folder", self.STATUS, 3, not_a_fight, ""),
            ("folder", self.UNDO, 3, not_a_fight, ""),
            ("folder", self.HIT_RUN, 3, not_a_fight, ""),
            ("empty", self.STATUS, 0, "", "Inga stridande än.\n"),
            ("empty", self.JSON, 0, "", '{"record":"fight","version":1,"combatants":[]}\n'),
            ("empty", self.UNDO, 7, nobody, ""),
            (half, self.STATUS, 8, damaged, ""),
            (half, self.UNDO, 8, damaged, ""),
            (half, self.HIT_RUN, 8, damaged, ""),
            (magic, self.STATUS, 3, not_a_fight, ""),
            (magic, self.HIT_RUN, 3, not_a_fight, ""),
            (first_page, self.STATUS, 8, damaged, ""),
            (first_page, self.JSON, 8, damaged, ""),
            (first_page, self.HIT_RUN, 8, damaged, ""),
        ]
        for number, (kind, args, status, message, out) in enumerate(cases):
            with self.subTest(kind=getattr(kind, "__name__", kind), args=args):
                path = os.path.join(self.folder, f"fil{number}.sqlite")
                if kind == "missing folder":
                    path = os.path.join(self.folder, "saknas", "strid.sqlite")
                elif kind == "folder":
                    os.mkdir(path)
                elif kind == "empty":
                    open(path, "wb").close()
                elif kind != "missing":
                    self.damaged_copy(path, kind)
                folder_before = sorted(os.listdir(self.folder))
                before = contents(path) if os.path.isfile(path) else None
                answers = "".join(a + "\n" for a in ["Anna", "10", "10", "2"] + HIT + ["4"]) if not args else ""
                done = skada_run.run(EXE, [f"--fight={path}", *args], answers)
                self.assertEqual((done.status, done.err.decode()), (status, message.format(path)))
                if args:
                    self.assertEqual(done.text, out)
                self.assertNotIn("Träffen är sparad", done.text)
                self.assertEqual(sorted(os.listdir(self.folder)), folder_before)
                self.assertEqual(contents(path) if os.path.isfile(path) else None, before)

    def test_an_empty_file_is_a_new_fight_to_a_hit(self):
        open(self.path, "wb").close()
        done = self.fight(["Anna", "10", "10", "2"] + HIT + ["4"])
        self.assertEqual((done.status, done.err), (0, b""))
        self.assertEqual(skada_run.run(EXE, [f"--fight={self.path}", "--status"]).text.split("\n")[0], "Anna: 1 träff")

    def test_a_look_at_a_fight_leaves_the_folder_as_it_found_it(self):
        self.assertEqual(self.fight(["Anna", "10", "10", "2"] + HIT + ["4"]).status, 0)
        self.assertEqual(os.listdir(self.folder), ["strid.sqlite"])  # made whole, then named
        before = contents(self.path)
        for args in (self.STATUS, self.JSON):
            self.assertEqual(skada_run.run(EXE, [f"--fight={self.path}", *args]).status, 0)
            self.assertEqual(os.listdir(self.folder), ["strid.sqlite"])
            self.assertEqual(contents(self.path), before)


NOT_IN_THE_FIGHT = "{0} är inte längre med i striden: en annan terminal tog bort {0} eller började en ny strid."


class AnotherTerminalMeanwhile(Folder):
    """Another terminal removes the combatant this one has on its screen, or begins a new fight,
    before the last answer: nothing is done to anybody, the list of who is struck says why, and
    the file stays a fight every run reads. Cilla (added first) and Ann have a hit each."""

    def setUp(self):
        super().setUp()
        self.begin()

    def begin(self):
        self.cilla, self.ann, self.bjorn = Combatant("Cilla", 10, 10), Combatant("Ann", 11, 9), \
            Combatant("Björn", 12, 8)
        self.seeds = iter(range(41, 60))
        done = self.fight(new_combatant(self.cilla)[0] + HIT + ["1"] + new_combatant(self.ann)[0] + HIT + ["4"],
                          "--seed", "21")
        self.assertEqual((done.status, done.err), (0, b""))
        (_, _, first), (_, _, second) = stored_hits(self.path)
        hit_screens(self.cilla, 40, 1, first)
        hit_screens(self.ann, 40, 2, second)

    def another_terminal(self, answers, number, c=None):
        """A whole run on a pipe that strikes `c` (Cilla, by her number) as hit `number`, then
        answers `answers` at what next."""
        c = c or self.cilla
        seed = next(self.seeds)
        chosen = ["1"] if c is self.cilla else new_combatant(c)[0]
        done = self.fight(chosen + HIT + answers, "--seed", str(seed))
        self.assertEqual((done.status, done.err), (0, b""))
        hit_screens(c, 40, number, seed)
        return done.text

    def remove_ann(self, number):
        """Another terminal strikes Cilla as hit `number`, then removes Ann (the second in its table)."""
        out = self.another_terminal(["5", "2", "1", "0"], number)
        self.assertIn("0: Avsluta\nAnn är borttagen ur striden.\n" + LIST_PROMPT, out)

    def on_the_terminal(self, typed, seed=31):
        """This terminal's run: `typed` answers (strings) and Awaits; its screens."""
        answers = [a if isinstance(a, skada_run.Await) else a + "\n" for a in typed]
        status, output, stderr = skada_run.run_on_terminal(EXE, [f"--fight={self.path}", "--seed", str(seed)],
                                                           answers)
        self.assertEqual((status, stderr), (0, b""))
        return output.decode().split(CLEAR_SEQUENCE)

    def unsaved_hit_on_ann(self, seed):
        """The screens of a hit on Ann on `seed` up to its report, which no note of a save follows."""
        screens = hit_screens(copy.deepcopy(self.ann), 40, 0, seed)
        screens[-1] = screens[-1][:screens[-1].index("\nTräffen är sparad som träff")]
        return screens

    def after(self, not_done, fighters):
        return list_screen(self.path, fighters, fold(NOT_IN_THE_FIGHT.format("Ann") + " " + not_done)) + \
            f"Striden är sparad i {self.path}.\n"

    def assert_a_sound_fight(self, *fighters):
        """Every run reads the file: the state of each combatant as its own hits left it, an undo."""
        status = skada_run.run(EXE, [f"--fight={self.path}", "--status"])
        self.assertEqual((status.status, status.err.decode(), status.text),
                         (0, "", "".join(running_state(c) for c in fighters) or "Inga stridande än.\n"))
        assert_sums_kept(self, self.path)
        if fighters:
            c = fighters[-1]
            undone = skada_run.run(EXE, [f"--fight={self.path}", "--undo", c.name])
            self.assertEqual((undone.status, undone.err, undone.text),
                             (0, b"", hit_lines("Ångrad:", c, c.hits.pop(), "")))

    def test_a_hit_on_a_combatant_removed_meanwhile_is_not_saved(self):
        before = list_screen(self.path, [self.cilla, self.ann])
        screens = self.on_the_terminal(["2", *HIT[:-1], skada_run.Await(skada_run.QUICK_MENU, lambda: self.remove_ann(3)),
                                        HIT[-1], "0"])
        self.assertEqual(screens, ["", before] + self.unsaved_hit_on_ann(31) +
                         [self.after("Träffen sparades inte.", [self.cilla])])
        self.assertEqual([(n, name) for n, name, _ in stored_hits(self.path)], [(1, "Cilla"), (3, "Cilla")])
        self.assert_a_sound_fight(self.cilla)

    def test_a_hit_during_a_new_fight_in_another_terminal_is_not_saved(self):
        before = list_screen(self.path, [self.cilla, self.ann])
        began = []

        def new_fight():
            done = self.fight(["0"], "--new-fight")
            self.assertEqual((done.status, done.err), (0, b""))
            began.append(done.text)

        screens = self.on_the_terminal(["2", *HIT[:-1], skada_run.Await(skada_run.QUICK_MENU, new_fight), HIT[-1], "0"])
        self.assertIn("En ny strid börjar.", began[0])
        self.assertEqual(screens, ["", before] + self.unsaved_hit_on_ann(31) + [self.after("Träffen sparades inte.", [])])
        kept, = [os.path.join(self.folder, f) for f in os.listdir(self.folder) if f.startswith("strid-")]
        old = skada_run.run(EXE, [f"--fight={kept}", "--status"])
        self.assertEqual((old.status, old.text), (0, running_state(self.cilla) + running_state(self.ann)))
        self.assert_a_sound_fight()
        # The new fight's first combatant has an id of its own, never one of the fight before;
        # its hits are numbered from 1 again.
        ann = Combatant("Ann", 11, 9)
        self.another_terminal(["4"], 1, ann)
        with closing(sqlite3.connect(self.path)) as db, db:
            self.assertEqual(db.execute("SELECT id, name FROM combatant").fetchall(), [(3, "Ann")])
        self.assert_a_sound_fight(ann)

    def test_a_hit_on_a_combatant_removed_is_not_given_to_one_added_since(self):
        before = list_screen(self.path, [self.cilla, self.ann])

        def remove_ann_then_add_bjorn():
            self.remove_ann(3)
            self.another_terminal(["4"], 4, self.bjorn)

        screens = self.on_the_terminal(["2", *HIT[:-1], skada_run.Await(skada_run.QUICK_MENU, remove_ann_then_add_bjorn),
                                        HIT[-1], "0"])
        self.assertEqual(screens, ["", before] + self.unsaved_hit_on_ann(31) +
                         [self.after("Träffen sparades inte.", [self.cilla, self.bjorn])])
        with closing(sqlite3.connect(self.path)) as db, db:
            self.assertEqual(db.execute("SELECT id, name FROM combatant ORDER BY id").fetchall(),
                             [(1, "Cilla"), (3, "Björn")])
        self.assertEqual([(n, name) for n, name, _ in stored_hits(self.path)],
                         [(1, "Cilla"), (3, "Cilla"), (4, "Björn")])
        self.assert_a_sound_fight(self.cilla, self.bjorn)

    def test_an_undo_a_change_or_a_removal_of_a_combatant_removed_meanwhile_does_nothing(self):
        last_absorption = "Absorbering på Höger ben (nu inget, -1 = inget sparat): "
        # At what next after a hit on Ann (saved as hit 3): what this terminal answers, the text
        # at which it waits for the other to remove Ann, its last answer, and what the list says
        # was not done.
        cases = [
            ("the undo's question", ["2"], "1: Ja, ångra den\n", "1", "Ingenting ångrades."),
            ("what next, then the undo", [], what_next("Ann"), "2", "Ingenting ångrades."),
            ("the change's last value", ["3", "2", "", ""] + [""] * 6, last_absorption, "", "Ingen ändrades."),
            ("the removal's question", ["5", "2"], "1: Ja, ta bort\n", "1", "Ingen togs bort."),
        ]
        for number, (moment, answers, waits_at, last, not_done) in enumerate(cases):
            with self.subTest(moment=moment):
                if number:
                    self.path = os.path.join(self.folder, f"strid{number}.sqlite")
                    self.begin()
                ann = copy.deepcopy(self.ann)
                expected = ["", list_screen(self.path, [self.cilla, ann])] + hit_screens(ann, 40, 3, 31)
                screens = self.on_the_terminal(["2", *HIT, *answers, skada_run.Await(waits_at, lambda: self.remove_ann(4)),
                                                last, "0"])
                self.assertEqual(screens[:len(expected)], expected)
                self.assertEqual(screens[-1], self.after(not_done, [self.cilla]))
                self.assert_a_sound_fight(self.cilla)


class ManyTerminals(Folder):
    def test_eight_processes_add_a_hundred_hits_each_to_a_new_fight(self):
        children = [subprocess.Popen([EXE, f"--fight={self.path}"], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE) for _ in range(8)]
        for i, child in enumerate(children):
            threading.Thread(target=child.communicate, args=(hits_input(f"Terminal {i}", 100).encode(),)).start()
        statuses = [child.wait(timeout=240) for child in children]
        self.assertEqual(statuses, [0] * 8)
        with closing(sqlite3.connect(self.path)) as db, db:
            self.assertEqual(db.execute("SELECT count(*) FROM hit").fetchone(), (800,))
            self.assertEqual(db.execute("SELECT count(DISTINCT combatant) FROM hit").fetchone(), (8,))
            self.assertEqual(db.execute("PRAGMA integrity_check").fetchone(), ("ok",))
        assert_sums_kept(self, self.path)


def db_rows(path):
    with closing(sqlite3.connect(path)) as db, db:
        return db.execute("SELECT id, trauma, json_valid(record), json_type(record, '$.knockback'), "
                          "substr(record, 1, 60), substr(record, -160) FROM hit WHERE NOT coalesce(json_valid(record) AND "
                          "coalesce(json_extract(record, '$.wounds.tally.trauma'), 0) = CAST(trauma AS INTEGER) AND "
                          "json_type(record, '$.knockback') IS NOT NULL, 0)").fetchall()


class Killed(Folder):
    def test_a_kill_at_any_moment_leaves_every_announced_hit_and_no_half_one(self):
        rng = random.Random(17)
        announced_total = 0
        stored = 0
        kills = 0
        while stored < 1000:
            child = subprocess.Popen([EXE, f"--fight={self.path}"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
            output = bytearray()
            reader = threading.Thread(target=lambda: output.extend(child.stdout.read()))
            reader.start()
            feeder = threading.Thread(target=self.feed, args=(child, hits_input("K", 1000 - stored, self.new())))
            feeder.start()
            time.sleep(rng.uniform(0.0, 0.4))
            child.send_signal(signal.SIGKILL)
            child.wait()
            reader.join()
            feeder.join()
            child.stdout.close()
            kills += 1
            announced = output.count("Träffen är sparad som träff".encode())
            announced_total += announced
            with closing(sqlite3.connect(self.path)) as db, db:
                self.assertEqual(db.execute("PRAGMA integrity_check").fetchone(), ("ok",))
                now = db.execute("SELECT count(*) FROM hit").fetchone()[0]
                # Whole: the record parses and tells the tally the columns hold.
                whole = db.execute("SELECT count(*) FROM hit WHERE json_valid(record) AND "
                                   "coalesce(json_extract(record, '$.wounds.tally.trauma'), 0) = CAST(trauma AS INTEGER) AND "
                                   "json_type(record, '$.knockback') IS NOT NULL").fetchone()[0]
            self.assertIn(now - stored, (announced, announced + 1))
            # Whatever the kill left under the name, every run reads it as a fight.
            look = skada_run.run(EXE, [f"--fight={self.path}", "--status"])
            self.assertEqual((look.status, look.err), (0, b"") if os.path.exists(self.path) else
                             (9, f"skada: {self.path} finns inte. Ingen strid är sparad där.\n".encode()))
            self.assertEqual(whole, now, db_rows(self.path))
            if now:
                assert_sums_kept(self, self.path)
            stored = now
        print(f"\n{kills} kills, {stored} hits stored, {announced_total} announced", file=sys.stderr)

    def test_a_kill_while_the_file_is_made_leaves_none_or_a_whole_one(self):
        for number, delay in enumerate([0.0, 0.001, 0.002, 0.003, 0.005, 0.008, 0.012, 0.02] * 3):
            path = os.path.join(self.folder, f"ny{number}.sqlite")
            child = subprocess.Popen([EXE, f"--fight={path}"], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
            time.sleep(delay)
            child.send_signal(signal.SIGKILL)
            child.wait()
            child.stdin.close()
            with self.subTest(delay=delay):
                look = skada_run.run(EXE, [f"--fight={path}", "--status"])
                self.assertIn((look.status, look.err), [(0, b""), (9, f"skada: {path} finns inte. Ingen strid är"
                                                                       " sparad där.\n".encode())])
                hit = skada_run.run(EXE, [f"--fight={path}"], hits_input("K", 1))
                self.assertEqual((hit.status, hit.err), (0, b""))
                self.assertEqual(skada_run.run(EXE, [f"--fight={path}", "--status"]).text.split("\n")[0], "K: 1 träff")

    def new(self):
        if not os.path.exists(self.path):
            return True
        with closing(sqlite3.connect(self.path)) as db, db:
            try:
                return db.execute("SELECT count(*) FROM combatant").fetchone() == (0,)
            except sqlite3.OperationalError:  # killed before the first transaction
                return True

    @staticmethod
    def feed(child, text):
        try:
            child.stdin.write(text.encode())
            child.stdin.close()
        except (BrokenPipeError, OSError):
            pass


if __name__ == "__main__":
    unittest.main()
