#!/usr/bin/env python3
"""One fight's file in the hands of several at once: fights in terminals of their own, one-shot
commands (--undo NAME, --new-fight, --status --json) and, with --package, a bot on the JavaScript
package (web/tests/shared_fight_bot.mjs), all on one real file. Each run is a random interleaving
from its own seed: at each step one of them takes its next step, as a person would, once its
question is on the screen. After each run:

- [file-whole] the fight and every copy a new fight kept pass PRAGMA integrity_check, and
  `--status` reads each of them;
- [hit-kept] every hit announced ("Träffen är sparad som träff N." on a screen, the package's
  result) is in the fight or in a copy a new fight kept, unless an announced undo took it back or
  an announced removal took its combatant out;
- [hit-on-named] every hit is held by the combatant the screen (or the package) named, under the
  number it was announced with; [hit-announced] the file holds no hit nobody announced;
- [refusal-said] every refusal says why: a process that ends with a failure writes a message on
  its standard error, a hit, undo, change, removal or new fight that does not say it was done says
  something else on the screen, a refusal of the package has a text; [not-damaged] no run calls a
  file the processes themselves wrote damaged (status 8, the package's 'damaged');
- [package-threw] the package throws nothing but its refusals; [no-answer] every process puts
  its next question, or ends, within SKADA_SHARED_STEP_TIMEOUT seconds (60).

Each hit is typed with a damage of its own in the run, which its record keeps: that is how a hit
on the screen is found in a file, whatever number and file it ended up under.

    python3 test_shared_file.py SKADA_EXECUTABLE [--package BUILD/web/package]

SKADA_SHARED_RUNS sets the number of runs (30 alone, 300 with the package), SKADA_SHARED_SEED
the first seed (each run the next); a failure names its seed, and SKADA_SHARED_SEED=S
SKADA_SHARED_RUNS=1 plays the same steps again, as far as the processes answer as before (where
a race between them falls otherwise, the run goes its own way from there). SKADA_SHARED_SHOW=1 prints each run's tally and every
fault; SKADA_SHARED_KEEP=1 keeps the files of a run that broke something.
"""
import errno
import fcntl
import json
import os
import re
import select
import shutil
import sqlite3
import subprocess
import struct
import sys
import tempfile
import termios
import time
import tty
import unittest
import random
from collections import Counter
from contextlib import closing

import skada_run

EXE = skada_run.executable()
PACKAGE = None
if "--package" in sys.argv:
    at = sys.argv.index("--package")
    PACKAGE = os.path.abspath(sys.argv[at + 1])
    del sys.argv[at:at + 2]
BOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "tests", "shared_fight_bot.mjs")

NAMES = ["Gudrun", "Orm", "Åsa", "Tore"]
SAVED = re.compile(r"Träffen är sparad som träff (\d+)\.\n")
STRUCK = re.compile(r"Träffen mot (.+)\n")
TOTAL = re.compile(r"^Total skada: (-?\d+)$", re.M)
UNDONE = re.compile(r"Ångrad: träff (\d+) mot (.+?), [^\n]*?total\s+skada (-?\d+)")
REMOVED = re.compile(r"(.+) är borttagen ur striden\.\n")
KEPT = re.compile(r"Den förra är sparad som\s+(\S+)\.\n")
RANGE = re.compile(r"Svara med ett heltal från (-?\d+) till (-?\d+)\.\n")
LIST_PROMPT = "Vem träffas? Skriv numret eller ett nytt namn: "
LIST_END = "\n0: Avsluta\n"
WHAT_NEXT_END = "6: Börja en ny strid (den här sparas)\n"
DAMAGED = 8
STEP_TIMEOUT = int(os.environ.get("SKADA_SHARED_STEP_TIMEOUT", "60"))

# What each question of the fight's screens ends with, and what a player answers there.
PROMPTS = [
    ("list", re.compile(re.escape(LIST_PROMPT) + r"$")),
    ("what next", re.compile(re.escape(WHAT_NEXT_END) + r"$")),
    ("strength", re.compile(r"(?:^|\n)Styrka: $")),
    ("toughness", re.compile(r"(?:^|\n)Tålighet: $")),
    ("keep armour", re.compile(r"Spara rustningens absorbering per kroppsdel\?\n1: Ja\n2: Nej\n$")),
    ("armour to keep", re.compile(r"Absorbering på [^\n]*\(-1 = inget sparat, frågas vid träff\): $")),
    ("changed strength", re.compile(r"Styrka \(nu -?\d+\): $")),
    ("changed toughness", re.compile(r"Tålighet \(nu -?\d+\): $")),
    ("changed armour", re.compile(r"Absorbering på [^\n]*\(nu [^\n]*, -1 = inget sparat\): $")),
    ("damage type", re.compile(re.escape(skada_run.DAMAGE_TYPE_MENU) + r"$")),
    ("lethal", re.compile(re.escape(skada_run.LETHAL_MENU) + r"$")),
    ("location", re.compile(re.escape(skada_run.LOCATION_MENU) + r"$")),
    ("sub-area", re.compile(re.escape(skada_run.SUB_AREA_PROMPT) + r"$")),
    ("area", re.compile(re.escape(skada_run.AREA_MENU) + r"$")),
    ("armour", re.compile(r"Finns det någon rustning på område [^\n]*\?\n1: Ja\n2: Nej\n$")),
    ("absorption", re.compile(r"(?:^|\n)" + re.escape(skada_run.ABSORPTION_PROMPT) + r"$")),
    ("damage", re.compile(re.escape(skada_run.DAMAGE_PROMPT) + r"$")),
    ("aim", re.compile(re.escape(skada_run.AIM_MENU) + r"$")),
    ("quick", re.compile(re.escape(skada_run.QUICK_MENU) + r"$")),
    ("roll", re.compile(r"(?:^|\n)Slå [^\n]*: $")),
    ("undo?", re.compile(r"\n1: Ja, ångra den\n2: Nej\n$")),
    ("remove?", re.compile(r"\n1: Ja, ta bort\n2: Nej\n$")),
    ("new fight?", re.compile(r"\n1: Ja, börja en ny strid\n2: Nej\n$")),
    ("pick to change", re.compile(r"Vem ändras\? Nummer \(0 = ingen\): $")),
    ("pick to remove", re.compile(r"Vem tas bort\? Nummer \(0 = ingen\): $")),
]


class Run:
    """One interleaving: its seed, the file, what every side announced and what broke."""

    def __init__(self, seed, folder):
        self.seed = seed
        self.rng = random.Random(seed)
        self.folder = folder
        self.path = os.path.join(folder, "strid.sqlite")
        self.damages = list(range(5, 400))  # a damage of its own for each hit: the hit's mark
        self.rng.shuffle(self.damages)
        self.clock = 0  # counts what is seen, in the order it is seen
        self.hits = []  # announced: dict(who, number, damage, total, name, began)
        self.undone = set()  # (number, name, total)
        self.removed = []  # (name, when)
        self.kept = []  # the copies a new fight announced
        self.faults = []

    def tick(self):
        self.clock += 1
        return self.clock

    def fault(self, invariant, what):
        self.faults.append((invariant, what))

    def next_damage(self):
        if not self.damages:  # a long run: marks past the shuffled ones, still each its own
            self.damages.append(self.clock + 400)
            self.clock += 1
        return self.damages.pop()


class Console:
    """`skada --fight=FILE`, its screen on a pipe or on a pseudo-terminal of 80 columns (in raw
    mode, as skada_run.run_on_terminal has it), answering the question its screen ends with."""

    def __init__(self, run, number):
        self.run = run
        self.own_dice = run.rng.random() < 0.3
        on_terminal = run.rng.random() < 0.3
        args = [EXE, f"--fight={run.path}"] + (["--manual-dice"] if self.own_dice else
                                               ["--seed", str(run.rng.randrange(1 << 32))])
        self.who = f"terminal {number}" + (" (own dice)" if self.own_dice else "") + ("" if on_terminal else " (pipe)")
        if on_terminal:
            controller, terminal = os.openpty()
            tty.setraw(terminal)
            fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
            self.child = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=terminal, stderr=subprocess.PIPE)
            os.close(terminal)
        else:
            self.child = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            controller = os.dup(self.child.stdout.fileno())
            self.child.stdout.close()
        self.open = {controller: bytearray(), os.dup(self.child.stderr.fileno()): bytearray()}
        self.child.stderr.close()
        self.out, self.err = self.open.values()
        self.answered_at = 0  # where the screen stood at the last answer
        self.hit = None  # the hit under way: its damage and when it began
        self.after = None  # what the next screen must say: (what, since, name)
        self.status = None
        self.last = None

    def fds(self):
        return list(self.open)

    def take(self, fd):
        try:
            data = os.read(fd, 65536)
        except OSError as error:  # a terminal's other side closed: all is read
            if error.errno != errno.EIO:
                raise
            data = b""
        if data:
            self.open[fd].extend(data)
        else:
            del self.open[fd]
            os.close(fd)

    def close(self):
        for fd in self.fds():
            os.close(fd)
        self.open.clear()

    def screen(self):
        """What came since the last answer, without the sequence that clears a terminal."""
        return self.out[self.answered_at:].decode("utf-8", "replace").replace(skada_run.CLEAR_SEQUENCE, "")

    def prompt(self):
        shown = self.screen()
        for kind, pattern in PROMPTS:
            if pattern.search(shown):
                return kind
        return None

    def waiting(self):
        return self.prompt() is not None or not self.fds()

    def type(self, line):
        self.last = line
        self.answered_at = len(self.out)
        try:
            self.child.stdin.write(line.encode() + b"\n")
            self.child.stdin.flush()
        except (BrokenPipeError, OSError):
            pass

    def finished(self):
        """After its end: its status, and a failure said on standard error."""
        if self.status is None:
            self.status = self.child.wait(timeout=STEP_TIMEOUT)
            while self.fds():
                for f in self.fds():
                    self.take(f)
            try:
                self.child.stdin.close()
            except OSError:
                pass  # what it was not given to read is lost with it
            self.settle(None)
            if self.status != 0:
                said = self.err.decode("utf-8", "replace")
                if self.status == DAMAGED:
                    self.run.fault("not-damaged", f"{self.who} ended with status 8: {said.strip()}")
                elif self.status < 0 or not said.strip():
                    self.run.fault("refusal-said", f"{self.who} ended with status {self.status} and said nothing "
                                   f"on standard error; its screen ended {self.screen()[-300:]!r}")

    def settle(self, kind):
        """What the screen after a hit, an undo, a change, a removal or a new fight says of it, read
        at the list, at "Vad nu?" or at the process's end (kind None)."""
        if kind not in {"list", "what next", None}:
            return
        shown = self.screen()
        run = self.run
        if self.hit is not None:
            hit, self.hit = self.hit, None
            since = self.out[hit["from"]:].decode("utf-8", "replace")
            saved = SAVED.search(since)
            struck = STRUCK.findall(since)
            total = TOTAL.search(since)
            if saved and struck and total and "damage" in hit:
                run.hits.append({"who": self.who, "number": int(saved.group(1)), "damage": hit["damage"],
                                 "total": int(total.group(1)), "name": struck[0], "began": hit["began"]})
            elif saved:
                run.fault("refusal-said", f"{self.who} saved a hit it did not name: {since[-400:]!r}")
            else:
                self.said_something("a hit", shown, kind)
        if self.after is not None:
            what, self.after = self.after, None
            if what == "undo":
                for number, name, total in UNDONE.findall(shown):
                    run.undone.add((int(number), name, int(total)))
                # The state screen follows the undo's words: something must stand before it.
                before = shown.split("\nVad nu?\n")[0]
                if kind is not None and not UNDONE.search(shown) and (
                        not before.strip() or re.match(r"\n[^\n]+: \d+ träff", before)):
                    run.fault("refusal-said", f"{self.who}: a confirmed undo said nothing: {shown[-400:]!r}")
            else:
                for name in REMOVED.findall(shown):
                    run.removed.append((name, run.tick()))
                run.kept += KEPT.findall(shown)
                self.said_something(what, shown, kind)

    def said_something(self, what, shown, kind):
        if kind is None:
            return  # the process ended: its status and standard error say it
        if kind == "list":
            # Whatever stands after a hit's report (its last line is the reminder) and before the
            # list, or as the list's notice.
            after = shown.split(skada_run.REMINDER)[-1]
            listed = after.rfind("Strid i ")
            notice = after[after.rfind(LIST_END) + len(LIST_END):-len(LIST_PROMPT)] if LIST_END in after else after
            if not ((after[:listed] if listed >= 0 else "") + notice).strip():
                self.run.fault("refusal-said", f"{self.who}: {what} ended on the list without a word: "
                               f"{shown[-400:]!r}")
        else:
            # What stands after the hit's report (its last line is the reminder) and before the
            # combatant's state and "Vad nu?": the success text's place, which a refusal fills.
            said = shown.split(skada_run.REMINDER)[-1].split("\nVad nu?\n")[0]
            said = re.split(r"\n[^\n]+: \d+ träff", "\n" + said.lstrip("\n"))[0]
            if not said.strip():
                self.run.fault("refusal-said", f"{self.who}: {what} was not said to be done, and nothing else "
                               f"was said before \"Vad nu?\": {shown[-600:]!r}")

    def answer(self, kind, ending=False):
        """One answer to the question on the screen, as a game master might give it."""
        rng = self.run.rng
        shown = self.screen()
        ranges = RANGE.findall(shown)
        if ranges and kind not in {"list", "what next"}:
            low, high = map(int, ranges[-1])
            return self.type(str(rng.randint(low, min(high, low + 9))))
        if kind == "list":
            if ending or rng.random() < 0.04:
                return self.type("0")
            self.hit = {"began": self.run.tick(), "from": len(self.out)}
            return self.type(str(rng.randint(1, 4)) if rng.random() < 0.3 else
                             rng.choice(NAMES + ["gudrun", "ÅSA"]))
        if kind == "what next":
            choice = "4" if ending else rng.choices("123456", weights=[40, 15, 10, 3, 12, 8])[0]
            self.after = {"3": "a change", "5": "a removal", "6": "a new fight"}.get(choice)
            return self.type(choice)
        if kind in {"undo?", "remove?", "new fight?"}:
            yes = not ending and rng.random() < 0.85
            if yes and kind == "undo?":
                self.after = "undo"
            if not yes and kind != "undo?":
                self.after = None
            return self.type("1" if yes else "2")
        if kind in {"pick to change", "pick to remove"}:
            pick = "0" if ending else str(rng.randint(0, 3))
            if pick == "0":
                self.after = None
            return self.type(pick)
        if kind in {"strength", "toughness"}:
            return self.type(str(rng.randint(6, 16)))
        if kind in {"changed strength", "changed toughness", "changed armour"}:
            return self.type(rng.choice(["", str(rng.randint(0, 16))]) if kind != "changed armour" else
                             rng.choice(["", "", "-1", str(rng.randint(0, 4))]))
        if kind == "keep armour":
            return self.type(rng.choice("122"))
        if kind == "armour to keep":
            return self.type(str(rng.randint(-1, 4)))
        if kind == "damage":
            self.hit["damage"] = self.run.next_damage()
            return self.type(str(self.hit["damage"]))
        if kind == "roll":
            return self.type("1")
        answers = {"damage type": (1, 3), "lethal": (1, 2), "location": (1, 5), "sub-area": (1, 26),
                   "area": (1, 7), "armour": (1, 2), "absorption": (0, 5), "aim": (1, 2), "quick": (1, 2)}
        return self.type(str(rng.randint(*answers[kind])))


class Bot:
    """The package's fight on the same file, in one Node process kept for every run."""

    def __init__(self):
        node = os.environ.get("SKADA_NODE", "node")
        self.errors = tempfile.TemporaryFile()  # a file: what Node says there never holds it up
        self.child = subprocess.Popen([node, BOT, PACKAGE], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=self.errors)
        self.buffer = bytearray()

    def ask(self, command, others):
        self.child.stdin.write(json.dumps(command).encode() + b"\n")
        self.child.stdin.flush()
        deadline = time.monotonic() + STEP_TIMEOUT
        while b"\n" not in self.buffer:
            drain(others, [self.child.stdout], deadline)
            data = os.read(self.child.stdout.fileno(), 65536) if select.select([self.child.stdout], [], [], 0)[0] \
                else b""
            self.buffer.extend(data)
            if self.child.poll() is not None and not data:
                self.errors.seek(0)
                raise AssertionError(f"the bot ended: {self.errors.read().decode(errors='replace')}")
        line, _, rest = bytes(self.buffer).partition(b"\n")
        self.buffer = bytearray(rest)
        return json.loads(line)

    def end(self):
        self.child.stdin.close()
        self.child.wait(timeout=STEP_TIMEOUT)
        self.child.stdout.close()
        self.errors.close()


def drain(consoles, also=(), deadline=None):
    """Reads whatever the consoles wrote, waiting at most until `deadline` for anything (or for
    one of `also` to be readable)."""
    fds = {f: c for c in consoles for f in c.fds()}
    if not fds and not also:
        return
    timeout = 0 if deadline is None else max(0.0, deadline - time.monotonic())
    ready, _, _ = select.select(list(fds) + list(also), [], [], timeout)
    if not ready and deadline is not None and time.monotonic() >= deadline:
        raise TimeoutError("nothing came for %d seconds" % STEP_TIMEOUT)
    for f in ready:
        if f in fds:
            fds[f].take(f)


def wait_for(console, consoles):
    deadline = time.monotonic() + STEP_TIMEOUT
    try:
        while not console.waiting():
            drain(consoles, deadline=deadline)
    except TimeoutError as error:
        raise TimeoutError(f"{console.who} put no question the harness knows for {STEP_TIMEOUT} s after "
                           f"{console.last!r}; its screen ends {console.screen()[-500:]!r}") from error
    drain(consoles)


class OneShot:
    """`skada --fight=FILE --undo NAME`, `--new-fight` or `--status --json`, started and left to run."""

    def __init__(self, run, kind):
        self.run = run
        self.kind = kind
        args = {"undo": ["--undo", run.rng.choice(NAMES)], "new fight": ["--new-fight"],
                "status": ["--status", "--json"]}[kind]
        self.who = "skada " + " ".join(args)
        self.child = subprocess.Popen([EXE, f"--fight={run.path}", *args], stdin=subprocess.DEVNULL,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def finished(self):
        out, err = self.child.communicate(timeout=STEP_TIMEOUT)
        out, err = out.decode("utf-8", "replace"), err.decode("utf-8", "replace")
        status = self.child.returncode
        if status == DAMAGED:
            self.run.fault("not-damaged", f"{self.who} ended with status 8: {err.strip()}")
        elif status != 0 and (status < 0 or not err.strip()):
            self.run.fault("refusal-said", f"{self.who} ended with status {status} and said nothing")
        if status == 0 and self.kind == "undo":
            if not UNDONE.search(out):
                self.run.fault("refusal-said", f"{self.who} ended well without saying what it undid: {out!r}")
            self.run.undone.update((int(n), name, int(t)) for n, name, t in UNDONE.findall(out))
        if status == 0 and self.kind == "new fight":
            self.run.kept += KEPT.findall(out)
        if status == 0 and self.kind == "status":
            try:
                json.loads(out)
            except ValueError:
                self.run.fault("file-whole", f"{self.who} printed no JSON: {out[:300]!r}")


def bot_step(run, bot, consoles):
    """One step of the package: a hit (drawn or own dice), an undo, a change, a removal or opening
    the file again (as after any refusal)."""
    rng = run.rng
    if run.bot_needs_open:
        result = bot.ask({"op": "open", "file": run.path, "seed": rng.randrange(1 << 32)}, consoles)
        run.bot_needs_open = "opened" not in result
        return bot_result(run, "open", result)
    op = rng.choices(["hit", "undo", "change", "remove", "open"], weights=[55, 12, 10, 10, 8])[0]
    name = rng.choice(NAMES)
    command = {"op": op, "name": name, "file": run.path, "seed": rng.randrange(1 << 32)}
    began = run.tick()
    if op == "hit":
        damage_type = rng.randint(1, 3)
        answers = {"damageType": damage_type, "location": rng.randint(1, 3), "armour": 2,
                   "damage": run.next_damage(), "aimPoints": rng.randint(1, 2), "quickAttack": rng.randint(1, 2)}
        if damage_type == 1:
            answers["lethal"] = rng.randint(1, 2)
        command.update(answers=answers, ownDice=rng.random() < 0.3, strength=rng.randint(6, 16),
                       toughness=rng.randint(6, 16))
    if op == "change":
        command.update(strength=rng.randint(6, 16), toughness=rng.randint(6, 16))
    result = bot.ask(command, consoles)
    if op == "open":
        run.bot_needs_open = "opened" not in result
    bot_result(run, op, result)
    if "hit" in result and op == "hit":
        if not SAVED.match(result["saved"].lstrip("\n")):
            run.fault("refusal-said", f"the package's hit said {result['saved']!r}")
        run.hits.append({"who": "the package", "number": result["hit"], "damage": command["answers"]["damage"],
                         "total": result["totalDamage"], "name": result["name"], "began": began})
    if op == "undo" and result.get("hit") is not None:
        run.undone.add((result["hit"], result["name"], None))
    if op == "remove" and "text" in result:
        run.removed.append((result["name"], run.tick()))


def bot_result(run, op, result):
    if "refusal" in result:
        run.bot_needs_open = True
        refusal = result["refusal"]
        if refusal["kind"] == "damaged":
            run.fault("not-damaged", f"the package's {op} called the file damaged: {refusal['text']!r}")
        if not refusal["text"].strip():
            run.fault("refusal-said", f"the package refused its {op} ({refusal['kind']}) without a word")
    elif "error" in result:
        run.bot_needs_open = True
        run.fault("package-threw", f"the package's {op} threw {result['error']}")


def hits_in(path):
    """Every hit in a fight's file: its typed damage, number, total damage and its combatant's name."""
    with closing(sqlite3.connect(path)) as db:
        return db.execute("SELECT json_extract(record, '$.answers.damage.typed'), hit.id, total_damage, name"
                          " FROM hit LEFT JOIN combatant ON combatant.id = hit.combatant").fetchall()


def check_files(run):
    """The invariants of the files once everyone is done; the hits found, by their damage."""
    found = {}
    files = [run.path] + sorted(os.path.join(run.folder, f) for f in os.listdir(run.folder)
                                if f.startswith("strid-") and f.endswith(".sqlite"))
    for kept in run.kept:
        if kept not in files:
            run.fault("file-whole", f"the copy {kept} a new fight announced is not there")
    for path in files:
        name = os.path.basename(path)
        look = skada_run.run(EXE, [f"--fight={path}", "--status"])
        if look.status != 0:
            run.fault("not-damaged" if look.status == DAMAGED else "file-whole",
                      f"--status of {name} ended with status {look.status}: {look.err.decode().strip()}")
        try:
            with closing(sqlite3.connect(path)) as db:
                integrity = db.execute("PRAGMA integrity_check").fetchall()
            if integrity != [("ok",)]:
                run.fault("file-whole", f"PRAGMA integrity_check of {name}: {integrity[:5]}")
            for damage, number, total, holder in hits_in(path):
                found.setdefault(damage, []).append((name, number, total, holder))
        except sqlite3.Error as error:
            run.fault("file-whole", f"{name} cannot be read: {error}")
    announced = {}
    for hit in run.hits:
        announced[hit["damage"]] = hit
        rows = found.get(hit["damage"], [])
        said = f"{hit['who']}'s hit {hit['number']} on {hit['name']} (damage {hit['damage']})"
        for file, number, total, holder in rows:
            if holder != hit["name"]:
                run.fault("hit-on-named", f"{said} is held in {file} by {holder or 'no combatant'}")
            elif number != hit["number"]:
                run.fault("hit-on-named", f"{said} is hit {number} in {file}")
        if rows:
            continue
        undone = any(u[0] == hit["number"] and u[1] == hit["name"] and u[2] in (None, hit["total"])
                     for u in run.undone)
        removed = any(name == hit["name"] and when > hit["began"] for name, when in run.removed)
        if not undone and not removed:
            run.fault("hit-kept", f"{said} is in no file, and was neither undone nor removed")
    for damage, rows in found.items():
        if damage not in announced:
            run.fault("hit-announced", f"the hit of damage {damage} in {rows} was never announced")


def play(seed, bot):
    folder = tempfile.mkdtemp(prefix="skada-shared-")
    run = Run(seed, folder)
    run.bot_needs_open = True
    try:
        consoles = [Console(run, i) for i in range(run.rng.randint(2, 3))]
        made = len(consoles)
        shots = []
        for _ in range(run.rng.randint(150, 300)):
            roll = run.rng.random()
            if roll < 0.02:
                shots.append(OneShot(run, run.rng.choices(["undo", "new fight", "status"], weights=[4, 2, 3])[0]))
                continue
            if bot is not None and roll < 0.35:
                bot_step(run, bot, consoles)
                continue
            console = run.rng.choice(consoles)
            wait_for(console, consoles)
            kind = console.prompt()
            console.settle(kind)
            if kind is None:
                console.finished()
                consoles.remove(console)
                consoles.append(Console(run, made))
                made += 1
                continue
            console.answer(kind)
        # Everyone ends where a player would: a hit under way is finished, a question put is
        # declined, the list and "Vad nu?" are left.
        for console in consoles:
            while True:
                wait_for(console, consoles)
                kind = console.prompt()
                console.settle(kind)
                if kind is None:
                    break
                console.answer(kind, ending=True)
            console.finished()
        for shot in shots:
            shot.finished()
        if bot is not None:
            bot_result(run, "close", bot.ask({"op": "close"}, []))
        check_files(run)
        if os.environ.get("SKADA_SHARED_SHOW"):
            print(f"seed {seed}: {len(run.hits)} hits announced, {len(run.undone)} undone, removed {run.removed}, "
                  f"kept {run.kept}, {made} terminals, {len(shots)} one-shots", file=sys.stderr)
    except (TimeoutError, subprocess.TimeoutExpired) as error:
        run.fault("no-answer", f"{error}")
    finally:
        for process in consoles + shots:  # only where the run broke off
            if process.child.poll() is None:
                process.child.kill()
                process.child.wait()
        for console in consoles:
            console.close()
            try:
                console.child.stdin.close()
            except OSError:
                pass
        if run.faults and os.environ.get("SKADA_SHARED_KEEP"):
            print(f"seed {seed}: its files are kept in {folder}", file=sys.stderr)
        else:
            shutil.rmtree(folder, True)
    return run


class SharedFile(unittest.TestCase):
    def test_processes_on_one_file_keep_every_announced_hit_where_it_was_struck(self):
        runs = int(os.environ.get("SKADA_SHARED_RUNS", "300" if PACKAGE else "30"))
        first = int(os.environ.get("SKADA_SHARED_SEED", "7000" if PACKAGE else "1000"))
        bot = Bot() if PACKAGE else None
        broken = Counter()
        failures = []
        started = time.monotonic()
        try:
            for seed in range(first, first + runs):
                run = play(seed, bot)
                for invariant in sorted({invariant for invariant, _ in run.faults}):
                    broken[invariant] += 1
                if run.faults:
                    earliest = {}  # the first fault of each invariant the run broke
                    for invariant, what in run.faults:
                        earliest.setdefault(invariant, what)
                    failures.append(f"seed {seed}: " + "; ".join(f"[{i}] {w}" for i, w in earliest.items()))
                if os.environ.get("SKADA_SHARED_SHOW"):
                    for invariant, what in run.faults:
                        print(f"seed {seed}: [{invariant}] {what}", file=sys.stderr)
        finally:
            if bot is not None:
                bot.end()
        print(f"\n{runs} runs from seed {first} in {time.monotonic() - started:.1f} s; runs that broke each "
              f"invariant: {dict(broken) or 'none'}", file=sys.stderr)
        self.assertEqual(failures, [], "\n".join(failures[:20]))


if __name__ == "__main__":
    unittest.main()
