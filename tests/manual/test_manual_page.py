#!/usr/bin/env python3
"""The manual page as man shows it: groff -man -Tutf8 at the widths of a narrow and a wide
terminal, for Linux and as MANUAL.txt for Windows (-rwindows=1). Swedish words and paths are
never broken with a hyphen, a path stays on one line, and no space stands before punctuation.
The page's own checkers find nothing in it: groff with every warning, man in the C locale, and
mandoc's linter (each where it is installed).

    python3 test_manual_page.py MANUAL_PAGE
"""

import os
import re
import shutil
import subprocess
import sys
import unittest

if len(sys.argv) < 2:
    sys.exit(f"usage: {sys.argv[0]} MANUAL_PAGE")
PAGE = sys.argv.pop(1)
SKIPPED = 77  # the status ctest reports as a skipped test
if shutil.which("groff") is None:
    print("skipped: groff is not installed (apt-get install groff-base), so the page cannot be rendered")
    sys.exit(SKIPPED)

WIDTHS = [60, 80, 100]  # terminal columns; man leaves two of them free


def render(windows, columns):
    done = subprocess.run(["groff", "-k", "-man", "-Tutf8", "-P-cbou", f"-rwindows={windows}",
                           f"-rLL={columns - 2}n", PAGE], capture_output=True, timeout=60)
    assert done.returncode == 0, done.stderr.decode("utf-8", "replace")
    return done.stdout.decode("utf-8")


def hyphen_breaks(text):
    """Lines ending in a hyphen whose next line goes on in lower case: a word broken in two."""
    lines = text.split("\n")
    return [f"{line.strip()} / {after.strip()}" for line, after in zip(lines, lines[1:])
            if re.search(r"\w[-\u2010]$", line) and re.match(r"\s*[a-zåäö]", after)]


LINUX_PATHS = ["/usr/share/skada/skada-record.schema.json", "$XDG_DATA_HOME/skada/strid.sqlite",
               "~/.local/share/skada/strid.sqlite", "%APPDATA%\\skada\\strid.sqlite"]
WINDOWS_PATHS = ["%APPDATA%\\skada\\strid.sqlite", "skada-record.schema.json bredvid skada.exe"]


class Rendered(unittest.TestCase):
    def test_no_word_or_path_is_broken_and_no_space_stands_before_punctuation(self):
        for windows, paths in [(0, LINUX_PATHS), (1, WINDOWS_PATHS)]:
            for columns in WIDTHS:
                with self.subTest(windows=windows, columns=columns):
                    text = render(windows, columns)
                    self.assertIn("SLUTSTATUS", text)
                    self.assertEqual(hyphen_breaks(text), [])
                    for path in paths:
                        self.assertIn(path, text)
                    # "Strid i FIL , de": a font change must not leave a space before a comma.
                    self.assertEqual(re.findall(r".*\w [,.;:)](?=\s|$).*", text), [])
                    if columns >= 80:  # an example on a line of its own cannot wrap
                        self.assertLessEqual(max(len(line) for line in text.split("\n")), columns)

    def test_the_windows_manual_has_windows_paths_and_examples_for_cmd_and_powershell(self):
        text = render(1, 80)
        for unix in ["~/.local", "XDG_DATA_HOME", "/usr/share", "printf"]:
            self.assertNotIn(unix, text)
        for example in ["echo 1 2 1 2 45 1 1 12 10 > svar.txt", "skada --seed 99 < svar.txt",
                        "type svar.txt | skada --seed 99", "Get-Content svar.txt | .\\skada --seed 99"]:
            self.assertIn(example, text)

    def test_the_linux_manual_has_its_examples_as_a_shell_runs_them(self):
        text = render(0, 80)
        self.assertIn("printf '1\\n2\\n1\\n2\\n45\\n1\\n1\\n12\\n10\\n' | skada --seed 99\n", text)
        self.assertNotIn("svar.txt", text)


def run_quiet(command, locale="C.UTF-8"):
    """What a checker writes to standard output and standard error, and its exit status."""
    done = subprocess.run(command, capture_output=True, timeout=60,
                          env=dict(os.environ, LC_ALL=locale, MANWIDTH="80"))
    return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")


class Checked(unittest.TestCase):
    def test_groff_with_every_warning_finds_nothing(self):
        for windows in (0, 1):
            with self.subTest(windows=windows):
                status, _, err = run_quiet(["groff", "-k", "-man", "-ww", "-Tutf8", f"-rwindows={windows}",
                                            "-z", PAGE])
                self.assertEqual((status, err), (0, ""))

    def test_man_in_the_c_locale_warns_of_nothing_and_shows_the_cut_name_in_ascii(self):
        if shutil.which("man") is None:
            self.skipTest("man is not installed (apt-get install man-db)")
        status, out, err = run_quiet(["man", "--warnings", "-l", PAGE], locale="C")
        self.assertEqual((status, err), (0, ""))
        # The "…" a long name is cut with, as a terminal of ASCII can show it.
        self.assertIn('kortas med "...")', " ".join(out.split()))
        status, out, err = run_quiet(["man", "--warnings", "-l", PAGE])
        self.assertEqual((status, err), (0, ""))
        self.assertIn('kortas med "…")', " ".join(out.split()))

    def test_the_page_says_it_is_utf_8_to_whoever_reads_it(self):
        if shutil.which("preconv") is None:
            self.skipTest("preconv is not installed (apt-get install groff-base)")
        # Whatever the locale's own encoding, the coding line of the page decides.
        status, _, err = run_quiet(["preconv", "-d", PAGE], locale="C")
        self.assertEqual(status, 0)
        self.assertIn("file encoding: 'UTF-8'", err)

    def test_mandoc_finds_nothing(self):
        if shutil.which("mandoc") is None:
            self.skipTest("mandoc is not installed (apt-get install mandoc)")
        # Its style checks included: a line of the source within 80 bytes as mandoc counts them
        # (each letter beyond ASCII as its escape), and the date in the ISO form.
        self.assertEqual(run_quiet(["mandoc", "-Tlint", PAGE]), (0, "", ""))


if __name__ == "__main__":
    unittest.main()
