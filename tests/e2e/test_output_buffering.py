#!/usr/bin/env python3
"""The report is written in large blocks, not line by line: the write calls of the one-million
cut to the skull, counted with strace, are far fewer than its lines.

    python3 test_output_buffering.py SKADA_EXECUTABLE

Exits with 77 (reported as skipped) where strace is missing or may not trace.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

import skada_run
from huge_cut import HUGE_CUT, SEED

SKIPPED = 77


def main():
    exe = skada_run.executable()
    strace = shutil.which("strace")
    if strace is None:
        print("strace is not installed: the write calls cannot be counted")
        return SKIPPED
    env = dict(os.environ)
    # The leak checker cannot run under a tracer; the other sanitizer checks still do.
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    with tempfile.TemporaryDirectory() as scratch:
        trace = os.path.join(scratch, "trace")
        done = subprocess.run([strace, "-qq", "-e", "trace=write", "-e", "signal=none", "-o", trace,
                               exe, "--seed", str(SEED)],
                              input=HUGE_CUT.input().encode("utf-8"), capture_output=True, env=env,
                              timeout=300)
        if not os.path.exists(trace) or os.path.getsize(trace) == 0:
            print("strace could not trace the program:", done.stderr.decode(errors="replace"))
            return SKIPPED
        with open(trace, encoding="utf-8", errors="replace") as lines:
            writes = sum(1 for line in lines if re.match(r"(\d+\s+)?write\(1,", line))
    if done.returncode != 0:
        print("skada under strace ended with status", done.returncode, done.stderr.decode(errors="replace"))
        return 1
    if done.stdout.decode("utf-8") != HUGE_CUT.render():
        print("the report under strace differs from the report worked out from the seed")
        return 1
    lines = done.stdout.count(b"\n")
    prompts = len(HUGE_CUT.answers())  # output is flushed before each answer is read
    print(f"{lines} lines, {len(done.stdout)} bytes in {writes} write calls ({prompts} flushes before reads)")
    # Buffered output takes one write per buffer plus the flushes before the reads (85 with a
    # 64 KiB buffer, some 1200 with 4 KiB); a flush per line would take one write a line.
    if writes * 20 > lines:
        print("the output is written in too many pieces")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
