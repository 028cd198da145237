#!/usr/bin/env python3
"""The CPU cost of whole runs of skada against the least such a run can cost.

For each case the limit process (limit_process.c beside this script) reads the same answers and
writes the same report bytes, and does nothing else. Every program given and the limit process run
in turn, case by case, many times; each figure is the ratio of median CPU times (user + sys of the
child, from wait4), which holds on a shared machine better than wall time. Given two builds (say
the one before a change and the one after) it measures both in the same run, interleaved, so that
the load of the machine falls on both alike.

usage: against_limit.py SKADA [SKADA ...] [--runs N] [--args "..."]

SKADA is a built executable that takes --seed. --runs is the number of runs of the one-hit case
(default 200); the long case runs a fourteenth as often. --args adds options to every run of skada
(for example "--json").
"""
import argparse
import os
import shlex
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SEED = "99"

# name: (answers, share of the runs)
CASES = {
    "one hit": ("1\n2\n1\n2\n45\n1\n1\n12\n10\n", 1.0),
    "100000 wound rolls (cut, Skalle, damage 1000000)": ("1\n1\n5\n2\n2\n1000000\n1\n1\n12\n10\n", 1 / 14),
}


def cpu_seconds(command, answers):
    """Runs `command` on `answers` and returns the child's CPU time in seconds."""
    child = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    child.stdin.write(answers)
    child.stdin.close()
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{shlex.join(command)} exited with {child.returncode}")
    return usage.ru_utime + usage.ru_stime


def build_limit(work):
    limit = os.path.join(work, "limit_process")
    compiler = os.environ.get("CC", "cc")
    subprocess.run([compiler, "-O2", "-o", limit, os.path.join(HERE, "limit_process.c")], check=True)
    return limit


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("skada", nargs="+", help="built skada executables to compare")
    parser.add_argument("--runs", type=int, default=200, help="runs of the one-hit case")
    parser.add_argument("--args", default="", help="options added to every run of skada")
    options = parser.parse_args()
    extra = shlex.split(options.args)

    with tempfile.TemporaryDirectory() as work:
        limit = build_limit(work)
        for name, (answers, share) in CASES.items():
            data = answers.encode()
            commands = [[os.path.abspath(s), "--seed", SEED, *extra] for s in options.skada]
            reports = [subprocess.run(c, input=data, capture_output=True, check=True).stdout for c in commands]
            report_file = os.path.join(work, "report")
            with open(report_file, "wb") as f:
                f.write(reports[0])
            times = [[] for _ in commands]
            least = []
            for _ in range(max(5, round(options.runs * share))):
                for i, command in enumerate(commands):
                    times[i].append(cpu_seconds(command, data))
                least.append(cpu_seconds([limit, report_file], data))
            limit_median = statistics.median(least)
            print(f"{name}: the limit {limit_median * 1e3:.2f} ms cpu ({len(reports[0])} bytes out)")
            for command, report, spent in zip(options.skada, reports, times):
                median = statistics.median(spent)
                same = "" if report == reports[0] else " (a different report from the first program)"
                print(f"  {command}: {median * 1e3:.2f} ms cpu = {median / limit_median:.2f}x the limit{same}")


if __name__ == "__main__":
    main()
