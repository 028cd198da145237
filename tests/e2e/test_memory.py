#!/usr/bin/env python3
"""The static executable's peak memory: one hit, a simulation of 1000 hits and --help each stay
under 1 MiB, the fight linked in as it is. The figure is the largest resident set of the process
as the kernel counts it (what `/usr/bin/time -f %M` prints, from the same wait4).

    python3 test_memory.py SKADA_EXECUTABLE

Skipped (exit status 77) where /usr/bin/time is missing or the figure does not apply: an
executable linked dynamically (the shared libraries are counted too), or a system other than
Linux.
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

import skada_run

EXE = skada_run.executable()
LIMIT_KIB = 1024
TIME = "/usr/bin/time"
ONE_HIT = "1\n2\n1\n2\n45\n1\n1\n12\n10\n"


def is_static_elf(path):
    """True for an ELF executable with no program interpreter (PT_INTERP), so linked statically."""
    with open(path, "rb") as file:
        header = file.read(64)
        if header[:4] != b"\x7fELF" or header[4] != 2 or header[5] != 1:
            return False
        phoff, = struct.unpack_from("<Q", header, 32)
        phentsize, phnum = struct.unpack_from("<HH", header, 54)
        file.seek(phoff)
        table = file.read(phentsize * phnum)
    return all(struct.unpack_from("<I", table, i * phentsize)[0] != 3 for i in range(phnum))


def peak_kib(args, answers):
    """The peak resident set in KiB of one run of skada as /usr/bin/time measures it, and the run's
    exit status. (A child of this Python would start as a copy of it, whose size the kernel keeps
    as the peak; /usr/bin/time is small.)"""
    with tempfile.TemporaryDirectory() as folder:
        figure = os.path.join(folder, "peak")
        done = subprocess.run([TIME, "-f", "%M", "-o", figure, EXE] + args, input=answers.encode(),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(figure) as file:
            return int(file.read().split()[-1]), done.returncode


class PeakMemory(unittest.TestCase):
    def test_each_short_run_stays_under_one_mebibyte(self):
        runs = {
            "one hit": (["--seed", "99"], ONE_HIT),
            "a simulation of 1000 hits": (["--seed", "99", "--simulate", "1000"], ONE_HIT),
            "--help": (["--help"], ""),
        }
        for name, (args, answers) in runs.items():
            with self.subTest(name):
                # After a first run has read the executable into the page cache (how much of it
                # a fault maps depends on what the cache holds), the least of three runs: what
                # other processes do to the machine meanwhile only ever adds.
                peak_kib(args, answers)
                kib, status = min(peak_kib(args, answers) for _ in range(3))
                self.assertEqual(status, 0)
                self.assertLess(kib, LIMIT_KIB, f"{name}: {kib} KiB")


if __name__ == "__main__":
    if not sys.platform.startswith("linux") or not is_static_elf(EXE):
        print("skipped: the figure is that of the static Linux executable")
        sys.exit(77)
    if not os.access(TIME, os.X_OK):
        print(f"skipped: no {TIME}")
        sys.exit(77)
    unittest.main()
