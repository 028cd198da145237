#!/usr/bin/env python3
"""What the fight's file costs: the wall time a saved hit adds (sync to disk included), and the CPU
time of the totals of a fight of 10,000 hits (`--status`, in its own process).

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
        best = None
        for _ in range(5):
            before = children_cpu()
            subprocess.run([exe, f"--fight={path}", "--status"], stdout=subprocess.DEVNULL, check=True)
            spent = children_cpu() - before
            best = spent if best is None else min(best, spent)
        print(f"--status of a fight of 10000 hits, every wound text listed: {best * 1000:.1f} ms of CPU (the best of 5)")
        best = None
        for _ in range(5):
            before = children_cpu()
            subprocess.run([exe, f"--fight={path}"], input=b"", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            spent = children_cpu() - before
            best = spent if best is None else min(best, spent)
        print(f"the list of combatants with their totals, a whole run: {best * 1000:.1f} ms of CPU (the best of 5)")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
