#!/usr/bin/env python3
"""What the fight's file costs: the wall time a saved hit adds (sync to disk included), the CPU
time of the totals of a fight of 10,000 hits (`--status` and the list, each in its own process),
and that of one hit more on that combatant, its screens included, beside one hit more on a fight of
one hit, measured the same way: their ratio is what the length of a fight costs a hit. That whole
run includes the check of the whole file that every open makes before anything writes. Then the
game master's case: the file opened once and hit after hit in one process, timed from writing a
hit's last answer to reading the menu after its save, on the combatant of 10,000 hits, on a second
combatant of few hits in that fight, and on a fight of one hit.

    python3 bench/fight_speed.py build/release/skada [FOLDER]

FOLDER (default: a new one under the system's temporary folder) should be on the disk the fight
would live on: a tmpfs does not sync.
"""
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

HIT = ["1", "1", "5", "12", "2", "40", "1", "1"]


def fight_input(hits):
    answers = ["Bench", "10", "10", "2"]
    for i in range(hits):
        answers += HIT + (["1", "Bench"] if i + 1 < hits else ["4"])
    return "".join(a + "\n" for a in answers).encode()


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def best_of(times, run, prepare=lambda: None):
    """The least CPU and wall time, in ms, of `run` in `times` tries, each after `prepare`."""
    cpu = wall = None
    for _ in range(times):
        prepare()
        before, start = children_cpu(), time.perf_counter()
        run()
        spent, took = children_cpu() - before, time.perf_counter() - start
        cpu = spent if cpu is None else min(cpu, spent)
        wall = took if wall is None else min(wall, took)
    return cpu * 1000, wall * 1000


LAST_QUESTION = "2. Använder kvickt anfall eller liknande.\n".encode()
AFTER_SAVE = "Vad nu?\n".encode()


class Session:
    """One fight's process on a pipe: answers written, its screens read up to a given text."""

    def __init__(self, exe, path):
        self.process = subprocess.Popen([exe, f"--fight={path}", "--seed", "4"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE)
        self.seen = b""

    def write(self, answers):
        self.process.stdin.write("".join(a + "\n" for a in answers).encode())
        self.process.stdin.flush()

    def read_to(self, text):
        while text not in self.seen:
            chunk = os.read(self.process.stdout.fileno(), 1 << 16)
            if not chunk:
                raise RuntimeError("the fight ended before " + text.decode())
            self.seen += chunk
        self.seen = self.seen[self.seen.index(text) + len(text):]

    def hit(self, name):
        """The wall time, in ms, from a hit's last answer to the menu after its save."""
        self.write(["1", name] + HIT[:-1])
        self.read_to(LAST_QUESTION)
        start = time.perf_counter()
        self.write(HIT[-1:])
        self.read_to(AFTER_SAVE)
        return (time.perf_counter() - start) * 1000

    def close(self):
        self.write(["4"])
        self.process.stdin.close()
        self.process.stdout.read()
        self.process.wait()


def in_session(exe, path, name, hits=15):
    """The median of `hits` hits on `name`, one after another in one process, after one to warm up."""
    session = Session(exe, path)
    session.hit(name)
    times = sorted(session.hit(name) for _ in range(hits))
    session.close()
    return times[len(times) // 2]


def main():
    exe = os.path.abspath(sys.argv[1])
    folder = tempfile.mkdtemp(dir=sys.argv[2] if len(sys.argv) > 2 else None)
    try:
        path = os.path.join(folder, "strid.sqlite")
        hits = 500
        start = time.perf_counter()
        subprocess.run([exe, f"--fight={path}", "--seed", "1"], input=fight_input(hits), stdout=subprocess.DEVNULL,
                       check=True)
        fight = (time.perf_counter() - start) / hits
        consultation_input = "".join(a + "\n" for a in HIT + ["10", "10"]).encode()
        start = time.perf_counter()
        for seed in range(100):
            subprocess.run([exe, "--seed", str(seed)], input=consultation_input, stdout=subprocess.DEVNULL, check=True)
        one = (time.perf_counter() - start) / 100
        print(f"a hit in a fight: {fight * 1000:.2f} ms of wall time, saved and synced "
              f"(a whole consultation in its own process: {one * 1000:.2f} ms)")

        more = 10000 - hits
        subprocess.run([exe, f"--fight={path}", "--seed", "2"], input=fight_input(more).replace(b"Bench\n10\n10\n2\n", b"Bench\n", 1),
                       stdout=subprocess.DEVNULL, check=True)
        cpu, _ = best_of(5, lambda: subprocess.run([exe, f"--fight={path}", "--status"], stdout=subprocess.DEVNULL,
                                                   check=True))
        print(f"--status of a fight of 10000 hits, every wound text listed: {cpu:.1f} ms of CPU (the best of 5)")
        cpu, _ = best_of(5, lambda: subprocess.run([exe, f"--fight={path}"], input=b"", stdout=subprocess.DEVNULL,
                                                   stderr=subprocess.DEVNULL))
        print(f"the list of combatants with their totals, a whole run: {cpu:.1f} ms of CPU (the best of 5)")

        # One hit more on the combatant (the list, the hit, the save, the state under it), on a
        # fresh copy each time so that it has 10000 hits before; and the same on a fight of one
        # hit, by the same method, the tries of the two taken in turn so that the machine's load
        # falls on both alike. The ratio is the cost the fight's length adds to a hit.
        copy = os.path.join(folder, "kopia.sqlite")
        one_more = fight_input(1).replace(b"Bench\n10\n10\n2\n", b"Bench\n", 1)
        run = lambda: subprocess.run([exe, f"--fight={copy}", "--seed", "3"], input=one_more,
                                     stdout=subprocess.DEVNULL, check=True)
        def fresh_copy(of):
            shutil.copy(of, copy)
            os.sync()  # the copy on disk before the clock starts: its own sync is not the hit's

        small = os.path.join(folder, "liten.sqlite")
        subprocess.run([exe, f"--fight={small}", "--seed", "2"], input=fight_input(1), stdout=subprocess.DEVNULL,
                       check=True)
        tries = 9
        long_fight, short_fight = [], []
        for _ in range(tries):
            long_fight.append(best_of(1, run, lambda: fresh_copy(path)))
            short_fight.append(best_of(1, run, lambda: fresh_copy(small)))
        cpu, wall = (min(t[i] for t in long_fight) for i in (0, 1))
        small_cpu, small_wall = (min(t[i] for t in short_fight) for i in (0, 1))
        print(f"one hit more with its screens, on a combatant of 10000 hits: {cpu:.1f} ms of CPU, {wall:.1f} ms of "
              f"wall time (on a fight of 1 hit: {small_cpu:.1f} ms, {small_wall:.1f} ms; the best of {tries})")
        print(f"a hit on the fight of 10000 hits against one on the fight of 1 hit, whole runs with the check of the "
              f"whole file at open: {cpu / small_cpu:.2f}x the CPU time, {wall / small_wall:.2f}x the wall time")

        # Inside a running fight: a second combatant with few hits beside the long one, each
        # measured on a fresh copy so that every try starts from the same fight.
        few = os.path.join(folder, "bredvid.sqlite")
        shutil.copy(path, few)
        subprocess.run([exe, f"--fight={few}", "--seed", "5"], input=fight_input(2).replace(b"Bench", b"Other"),
                       stdout=subprocess.DEVNULL, check=True)
        figures = {}
        for label, of, name in (("long", few, "Bench"), ("beside", few, "Other"), ("new", small, "Bench")):
            fresh_copy(of)
            figures[label] = in_session(exe, copy, name)
        print(f"a hit inside a running fight, last answer to the menu after the save (the median of 15): "
              f"{figures['long']:.2f} ms on the combatant of 10000 hits, {figures['beside']:.2f} ms on a combatant "
              f"of 2 hits beside it, {figures['new']:.2f} ms on a fight of 1 hit")
        print(f"inside a running fight, against the fight of 1 hit: {figures['long'] / figures['new']:.2f}x on the "
              f"long combatant, {figures['beside'] / figures['new']:.2f}x on the one beside it")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
