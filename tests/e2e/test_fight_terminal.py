#!/usr/bin/env python3
"""What reaches the game master's terminal from outside the fight, and what the fight holds in
memory: a file's path with control bytes in it is shown with them written out, in every message
that names it; a line of hundreds of megabytes at the name question takes no more memory than a
name; Ctrl-C and SIGTERM in the midst of a question end the fight with a word on standard error,
its file closed.

    python3 test_fight_terminal.py SKADA_EXECUTABLE
"""
import errno
import os
import re
import select
import shutil
import signal
import sqlite3
import struct
import subprocess
import tempfile
import textwrap
import threading
import unittest
from contextlib import closing

import fcntl
import termios
import tty

import skada_run
from skada_run import CLEAR_SEQUENCE, INPUT_ENDED

EXE = skada_run.executable()

LIST_PROMPT = "Vem träffas? Skriv numret eller ett nytt namn: "
# A new combatant of strength and toughness 10 with no armour stored, and a cut of 40 on the left
# hand (no lethal attack, the sub-area chosen, no armour, no aim points, no quick attack).
ANNA = ["Anna", "10", "10", "2"]
HIT = ["1", "1", "5", "12", "2", "40", "1", "1"]

# A file name that sets the terminal's title to "ägd", rings its bell and clears the screen, then
# a CSI as one byte (no UTF-8) and as the UTF-8 of U+009B: and how every message must show it.
STEM = b"\x1b]0;\xc3\xa4gd\x07\x1b[2J\x9b\xc2\x9b"
NAME = STEM + b".sqlite"
SHOWN_STEM = "\\e]0;ägd\\a\\e[2J\\x9B\\xC2\\x9B"
SHOWN = SHOWN_STEM + ".sqlite"


def typed(answers):
    return "".join(answer + "\n" for answer in answers).encode()


def fold(text):
    """`text` folded as the fight folds its sentences: at spaces within 80 columns, later lines
    indented by four (every character here takes one column)."""
    return "".join("\n".join(textwrap.wrap(line, 80, subsequent_indent="    ", break_on_hyphens=False)) + "\n"
                   for line in text.rstrip("\n").split("\n"))


def empty_list(path, notice=""):
    return f"Strid i {path}\nInga stridande än.\n\n0: Avsluta\n" + notice + LIST_PROMPT


def assert_no_terminal_control(test, output):
    """Nothing on the screen but text, line breaks and the clearing: no title, no bell, no CSI."""
    test.assertEqual(output.count(b"\x1b"), 2 * output.count(CLEAR_SEQUENCE.encode()))
    for control in (b"\x07", b"\x9b", b"\xc2\x9b", b"\r"):
        test.assertNotIn(control, output)


class Folder(unittest.TestCase):
    """Each test in a folder of its own, the program run there so that a path is its file's name."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder, True)

    def run_here(self, args, stdin=b""):
        done = subprocess.run([EXE, *args], input=stdin, capture_output=True, timeout=60, cwd=self.folder)
        return done.returncode, done.stdout, done.stderr.decode("utf-8", "backslashreplace")

    def files(self):
        return sorted(os.listdir(os.fsencode(self.folder)))


def start_on_terminal(args, cwd):
    """skada with standard output on a pseudo-terminal of 80 x 24 in raw mode (the bytes read are
    the bytes written), standard input on a pipe and standard error in a file."""
    controller, terminal = os.openpty()
    tty.setraw(terminal)
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    stderr = tempfile.TemporaryFile()
    child = subprocess.Popen([EXE, *args], stdin=subprocess.PIPE, stdout=terminal, stderr=stderr, cwd=cwd)
    os.close(terminal)
    return child, controller, stderr


def read_until(controller, output, text, times=1, timeout=30):
    """Reads the screen into `output` until `text` stands at its end, written `times` times (None:
    until the screen closes)."""
    while text is None or not output.endswith(text) or output.count(text) < times:
        ready, _, _ = select.select([controller], [], [], timeout)
        if not ready:
            raise AssertionError(f"skada wrote nothing for {timeout} seconds; the screen ends {bytes(output[-300:])!r}")
        try:
            chunk = os.read(controller, 65536)
        except OSError as error:
            if error.errno != errno.EIO:
                raise
            chunk = b""
        if not chunk:
            if text is None:
                return
            raise AssertionError(f"skada ended before it wrote {text!r}; the screen ends {bytes(output[-300:])!r}")
        output += chunk


class PathsWithControlBytes(Folder):
    def test_the_fights_screens_show_the_path_written_out(self):
        # A hit, a new fight begun from the loop (the old one kept beside it) and 0 to end.
        answers = typed(ANNA + HIT + ["6", "1", "0"])
        status, output, err = self.on_terminal([b"--fight=" + NAME, "--seed=5"], answers)
        self.assertEqual((status, err), (0, b""))
        assert_no_terminal_control(self, output)
        kept, = [f for f in self.files() if f != NAME]
        stamp = re.fullmatch(re.escape(STEM) + rb"(-\d{8}-\d{6})\.sqlite", kept).group(1).decode()
        shown_kept = SHOWN_STEM + stamp + ".sqlite"
        screens = output.decode().split(CLEAR_SEQUENCE)
        self.assertEqual(screens[1], empty_list(SHOWN))
        self.assertEqual(screens[-2], fold(f"Börja en ny strid i {SHOWN}? Den här striden sparas då som {shown_kept}, "
                                           f"och skada --fight={shown_kept} --status visar den.") +
                         "1: Ja, börja en ny strid\n2: Nej\n")
        self.assertEqual(screens[-1],
                         empty_list(SHOWN, fold(f"En ny strid börjar. Den förra är sparad som {shown_kept}.")) +
                         f"Striden är sparad i {SHOWN}.\n")

        # The new fight from the command line names the copy kept the same way, on a pipe too.
        status, out, err = self.run_here([b"--fight=" + NAME, "--seed=5", "--new-fight"], typed(ANNA + HIT + ["4"]))
        self.assertEqual((status, err), (0, ""))
        before = self.files()
        status, out, err = self.run_here([b"--fight=" + NAME, "--new-fight"], b"0\n")
        self.assertEqual((status, err), (0, ""))
        newest, = set(self.files()) - set(before)
        shown_newest = SHOWN_STEM + newest[len(STEM):-len(b".sqlite")].decode() + ".sqlite"
        self.assertEqual(out.decode(),
                         empty_list(SHOWN, fold(f"En ny strid börjar. Den förra är sparad som {shown_newest}.")) +
                         f"Striden är sparad i {SHOWN}.\n")

    def on_terminal(self, args, answers):
        child, controller, stderr = start_on_terminal(args, self.folder)
        output = bytearray()
        writer = threading.Thread(target=lambda: (child.stdin.write(answers), child.stdin.close()))
        writer.start()
        try:
            read_until(controller, output, None)
        finally:
            os.close(controller)
            writer.join()
        status = child.wait(30)
        with stderr:
            stderr.seek(0)
            return status, bytes(output), stderr.read()

    def test_the_wound_texts_left_out_name_the_command_that_shows_them(self):
        # Cuts and crushes of 3000 on the skull and of 50 on a thigh leave more wound texts than
        # the state under a hit lists; the line that says so names the fight's file.
        def hit(kind, sub_area, damage):
            return [kind, "1", "5", sub_area, "2", damage, "1", "1"]
        answers = ANNA + hit("1", "1", "3000") + ["1"] + hit("2", "1", "3000") + ["1"] + hit("3", "1", "3000") + \
            ["1"] + hit("2", "12", "3000") + ["1"] + hit("3", "20", "50") + ["4"]
        status, out, err = self.run_here([b"--fight=" + NAME, "--seed=3"], typed(answers))
        self.assertEqual((status, err), (0, ""))
        assert_no_terminal_control(self, out)
        left_out = re.findall(r"\n  Ytterligare (\d+) sårtexter från tidigare träffar", out.decode())
        self.assertTrue(left_out)
        self.assertIn("\n" + fold(f"  Ytterligare {left_out[-1]} sårtexter från tidigare träffar står inte här; skada "
                                  f"--fight={SHOWN} --status visar alla."), out.decode())

    def test_every_refusal_and_notice_on_standard_error_shows_the_path_written_out(self):
        newer = os.path.join(os.fsencode(self.folder), b"newer" + NAME)
        with closing(sqlite3.connect(newer)) as db:
            db.execute("PRAGMA application_id = 1399546212")
            db.execute("PRAGMA user_version = 999")
            db.execute("CREATE TABLE t (x)")
        with open(os.path.join(os.fsencode(self.folder), b"text" + NAME), "wb") as file:
            file.write(b"Inte en strid.\n")
        cases = [
            # (arguments, typed, status, standard error)
            ([b"--fight=text" + NAME], b"", 3, f"skada: text{SHOWN} är ingen strid från skada. Filen lämnas orörd.\n"),
            ([b"--fight=text" + NAME, "--status"], b"", 3,
             f"skada: text{SHOWN} är ingen strid från skada. Filen lämnas orörd.\n"),
            ([b"--fight=text" + NAME, "--status", "--json"], b"", 3,
             f"skada: text{SHOWN} är ingen strid från skada. Filen lämnas orörd.\n"),
            ([b"--fight=newer" + NAME], b"", 4,
             f"skada: newer{SHOWN} är sparad av en nyare version av skada. Filen lämnas orörd.\n"),
            ([b"--fight=missing" + NAME, "--status"], b"", 9,
             f"skada: missing{SHOWN} finns inte. Ingen strid är sparad där.\n"),
            ([b"--fight=missing" + NAME, "--undo", "Anna"], b"", 9,
             f"skada: missing{SHOWN} finns inte. Ingen strid är sparad där.\n"),
            ([b"--fight=" + STEM + b"/strid.sqlite"], b"", 5, f"skada: mappen för {SHOWN_STEM}/strid.sqlite finns inte.\n"),
            ([b"--fight=" + NAME], typed(ANNA + HIT[:2]), 1,
             INPUT_ENDED + f"skada: träffen sparades inte; allt som sparades före finns kvar i {SHOWN}.\n"),
            ([b"--fight=" + NAME, "--undo", b"Anna\x1b[2J"], b"", 7, "skada: ingen stridande heter Anna\\e[2J.\n"),
            ([b"--fight=" + NAME, b"--titel=\x1b]0;x\x07"], b"", 2,
             "skada: kan inte kombineras med en strid: --titel=\\e]0;x\\a\nSkriv 'skada --help' för hjälp.\n"),
            ([b"--\x1b[2J"], b"", 2, "skada: okänt argument: --\\e[2J\nSkriv 'skada --help' för hjälp.\n"),
        ]
        for args, answers, status, err in cases:
            with self.subTest(args=args):
                self.assertEqual(self.run_here(args, answers)[0::2], (status, err))

    def test_a_path_without_control_bytes_is_shown_as_it_was(self):
        # Backslashes and letters beyond ASCII stay byte for byte, a Windows path's included.
        name = "Gårdens strid\\kväll 2.sqlite"
        status, out, err = self.run_here([f"--fight={name}"], b"0\n")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out.decode(), empty_list(name) + f"Striden är sparad i {name}.\n")


def peak_memory_of(child):
    """Waits for `child`; its status and its largest resident set in KiB, as wait4 tells it. The
    figure counts this Python's own as it stood when the child started (some 14 MiB): the limits
    below leave room for it and for a sanitizer, far under a line held whole."""
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    return child.returncode, usage.ru_maxrss


def is_static(path):
    """True for an ELF executable without a program interpreter: no sanitizer's shadow memory."""
    with open(path, "rb") as file:
        header = file.read(64)
        if header[:4] != b"\x7fELF" or header[4] != 2:
            return False
        phoff, = struct.unpack_from("<Q", header, 32)
        phentsize, phnum = struct.unpack_from("<HH", header, 54)
        file.seek(phoff)
        table = file.read(phentsize * phnum)
    return all(struct.unpack_from("<I", table, i * phentsize)[0] != 3 for i in range(phnum))


class AHugeLine(Folder):
    LINE_MIB = 320

    def test_a_huge_line_at_the_name_question_gets_the_notice_and_the_fight_goes_on(self):
        # 320 MiB of a name on a pipe, under `ulimit -v` of 128 MiB where the build allows a limit
        # (a static executable: no sanitizer's shadow memory), then Anna and her hit.
        command = [EXE, "--fight=strid.sqlite", "--seed=7"]
        if is_static(EXE):
            command = ["/bin/sh", "-c", 'ulimit -v 131072 && exec "$0" "$@"', *command]
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            child = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=out, stderr=err, cwd=self.folder)
            try:
                chunk = b"Ymer" * (1 << 18)  # 1 MiB
                for _ in range(self.LINE_MIB):
                    child.stdin.write(chunk)
                child.stdin.write(b"\n" + typed(ANNA + HIT + ["4"]))
                child.stdin.close()
            except BrokenPipeError:
                pass
            status, peak_kib = peak_memory_of(child)
            out.seek(0)
            err.seek(0)
            screen, stderr = out.read().decode(), err.read().decode()
        self.assertEqual((status, stderr), (0, ""))
        self.assertLess(peak_kib, 64 << 10, "the line was held in memory")
        self.assertTrue(screen.startswith(empty_list("strid.sqlite") +
                                          empty_list("strid.sqlite", "Namnet är för långt: högst 64 byte.\n") +
                                          "Stridande: Anna\n"), screen[:2000])
        self.assertIn("\nTräffen är sparad som träff 1.\n", screen)
        self.assertTrue(screen.endswith("\nStriden är sparad i strid.sqlite.\n"))
        self.assertEqual(self.files(), [b"strid.sqlite"])

    def test_a_huge_line_where_a_number_may_be_kept_is_asked_again(self):
        # The change of a combatant: 320 MiB of digits for the strength (no number of 32 bits),
        # then an empty line keeps it, and the toughness becomes 12.
        status, _, err = self.run_here(["--fight=strid.sqlite", "--seed=7"], typed(ANNA + HIT + ["4"]))
        self.assertEqual((status, err), (0, ""))
        with tempfile.TemporaryFile() as out:
            child = subprocess.Popen([EXE, "--fight=strid.sqlite"], stdin=subprocess.PIPE, stdout=out,
                                     stderr=subprocess.DEVNULL, cwd=self.folder)
            child.stdin.write(b"1\n" + typed(HIT) + b"3\n1\n")
            chunk = b"7" * (1 << 20)
            for _ in range(self.LINE_MIB):
                child.stdin.write(chunk)
            child.stdin.write(b"\n\n12\n" + b"\n" * 7 + b"4\n")
            child.stdin.close()
            status, peak_kib = peak_memory_of(child)
            out.seek(0)
            screen = out.read().decode()
        self.assertEqual(status, 0)
        self.assertLess(peak_kib, 64 << 10, "the line was held in memory")
        self.assertIn("Styrka (nu 10): Svara med ett heltal, eller en tom rad för att behålla värdet.\n"
                      "Styrka (nu 10): Tålighet (nu 10): ", screen)
        self.assertIn("Anna är ändrad.\nStyrka 10, tålighet 12,", screen)


class Interrupted(Folder):
    """Ctrl-C (SIGINT) and SIGTERM sent while the fight waits at a question, one hit saved before."""

    def interrupt(self, name, answers, waits_at, times, sent):
        """The fight on `name` typed `answers`, then `sent` once the screen ends with `waits_at`
        for the `times`th time, when every answer is read."""
        child, controller, stderr = start_on_terminal([b"--fight=" + name, "--seed=9"], self.folder)
        output = bytearray()
        try:
            child.stdin.write(typed(answers))
            child.stdin.flush()
            read_until(controller, output, waits_at.encode(), times)
            child.send_signal(sent)
            read_until(controller, output, None)
        finally:
            os.close(controller)
            child.stdin.close()
        status = child.wait(30)
        with stderr:
            stderr.seek(0)
            return status, bytes(output), stderr.read().decode()

    def test_the_fight_says_what_is_kept_closes_its_file_and_ends_by_the_signal(self):
        once = ANNA + HIT
        again = once + ["1", "1"]  # back to the list, and Anna once more
        armour = "Finns det någon rustning på område Vänster hand?\n1: Ja\n2: Nej\n"
        unsaved_hit = "skada: träffen sparades inte; allt som sparades före finns kvar i strid.sqlite.\n"
        cases = [
            # (signal, the file, answers, the question it waits at and how often it was asked,
            # what it says of the file)
            (signal.SIGINT, b"strid.sqlite", again + HIT[:5], "Skriv in din skada (0 = slump): ", 2, unsaved_hit),
            (signal.SIGTERM, b"strid.sqlite", again + HIT[:4], armour, 2, unsaved_hit),
            (signal.SIGTERM, b"strid.sqlite", once, "6: Börja en ny strid (den här sparas)\n", 1,
             "skada: allt som sparades finns kvar i strid.sqlite.\n"),
            (signal.SIGINT, b"strid.sqlite", once + ["1", "Bo"], "Styrka: ", 2,
             "skada: den nya stridande sparades inte; allt som sparades före finns kvar i strid.sqlite.\n"),
            (signal.SIGINT, NAME, once + ["1"], LIST_PROMPT, 2, f"skada: allt som sparades finns kvar i {SHOWN}.\n"),
        ]
        said = {signal.SIGINT: "skada: striden avbröts med Ctrl-C.\n",
                signal.SIGTERM: "skada: striden avbröts med SIGTERM.\n"}
        for sent, name, answers, waits_at, times, kept in cases:
            with self.subTest(signal=sent.name, waits_at=waits_at):
                for leftover in self.files():
                    os.remove(os.path.join(os.fsencode(self.folder), leftover))
                status, output, err = self.interrupt(name, answers, waits_at, times, sent)
                self.assertEqual(err, said[sent] + kept)
                self.assertEqual(status, -sent, "ended by the signal, as a shell shows 128 + its number")
                # A prompt left on the screen gets its line break, and nothing follows it.
                self.assertTrue(output.endswith(waits_at.encode() + (b"" if waits_at.endswith("\n") else b"\n")),
                                output[-200:])
                assert_no_terminal_control(self, output)
                self.assertEqual(self.files(), [name], "no -wal or -shm left")
                with closing(sqlite3.connect(os.path.join(os.fsencode(self.folder), name))) as db:
                    self.assertEqual(db.execute("SELECT count(*) FROM hit").fetchone(), (1,))


if __name__ == "__main__":
    unittest.main()
