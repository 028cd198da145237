"""Running the built skada executable, and the texts of its dialogue.

A consultation is written down as a list of steps: Ask(prompt, answer) for every question in
the order it is put, CLEAR wherever the dialogue clears the screen, and Text(...) for the report.
From one such list the tests derive the typed input, the clean text on a pipe, the screens on a
terminal, the text after a bad answer and the text when the input ends early.
"""

import errno
import fcntl
import os
import select
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import tty
from dataclasses import dataclass

CLEAR_SEQUENCE = "\x1b[2J\x1b[H"
NOT_A_NUMBER = "Svara med ett heltal.\n"
INPUT_ENDED = "skada: indata tog slut innan alla frågor var besvarade.\n"

# ---- The questions --------------------------------------------------------------------------

DAMAGE_TYPE_MENU = "1: Huggskada \n2: Krossskada \n3: Stickskada \n"
LETHAL_MENU = "1: Använder inte dödande anfall.\n2: Använder dödande anfall.\n"
LOCATION_MENU = ("1: Slumpa normalt\n2: Slumpa högt\n3: Slumpa lågt\n4: Välj träffområde\n"
                 "5: Välj delområde\n")
SUB_AREA_PROMPT = "Skriv in delområde: "
AREA_MENU = ("1: Huvud \n2: Vänster arm \n3: Höger arm \n4: Bröstkorg \n5: Buk \n"
             "6: Vänster ben \n7: Höger ben \n")
ABSORPTION_PROMPT = "Absorbering: "
DAMAGE_PROMPT = "Skriv in din skada (0 = slump): "
DICE_PROMPT = "Skriv in antalet tärningar : "
MODIFIER_PROMPT = "Skriv in modifiering : "
AIM_MENU = "1: Utan målpunkter.\n2: Med målpunkter.\n"
QUICK_MENU = ("1. Använder inte kvickt anfall eller liknande.\n"
              "2. Använder kvickt anfall eller liknande.\n")
STRENGTH_PROMPT = "Försvararens styrka: "
TOUGHNESS_PROMPT = "Försvararens tålighet: "


def armour_question(sub_area_name):
    return "Finns det någon rustning på område " + sub_area_name + "?\n1: Ja\n2: Nej\n"


# ---- The report -----------------------------------------------------------------------------

REMINDER = "Kom ihåg utmattning! \n"
# The second and third text of every broken bone that holds the weapon fast.
WEAPON_STUCK = ("     Man får loss det genom att slå ett normal svårt slag mot styrka.\n"
                "     Oavsett om man lyckas eller misslyckas får den skadade grundskadan från den som drar.\n")


def summary(sub_area_name, total_damage, reduced_damage):
    return (f"Delområde : {sub_area_name}\nTotal skada: {total_damage}\n"
            f"Reducerad skada: {reduced_damage}\n")


def tally(trauma, pain, bleed_rate):
    return f"Trauma        : {trauma}\nSmärta        : {pain}\nBlödningstakt : {bleed_rate}\n"


def thrown(metres):
    return f"Försvararen flyger bak {metres}m. Och faller till marken.\n"


def pushed(metres):
    return f"Försvararen knuffas tillbaka {metres}m. I öppningsavstånd.\n"


# ---- Consultations as steps -----------------------------------------------------------------

@dataclass(frozen=True)
class Ask:
    prompt: str
    answer: str


@dataclass(frozen=True)
class Text:
    text: str


CLEAR = object()


@dataclass(frozen=True)
class Consultation:
    name: str
    seed: int
    steps: tuple

    def asks(self):
        return [step for step in self.steps if isinstance(step, Ask)]

    def answers(self):
        return [step.answer for step in self.asks()]

    def input(self):
        """The answers one to a line, as typed."""
        return "".join(answer + "\n" for answer in self.answers())

    def input_with(self, index, extra_lines):
        """The input with `extra_lines` typed, each on its own line, before answer `index`."""
        answers = self.answers()
        return "".join(line + "\n" for line in answers[:index] + list(extra_lines) + answers[index:])

    def question_index(self, prompt):
        """Where the question with `prompt` stands among the questions."""
        return [step.prompt for step in self.asks()].index(prompt)

    def render(self, clear="", repeat_at=None, repeats=1, answered=None, notice=NOT_A_NUMBER):
        """The expected standard output.

        `clear` stands where the screen is cleared ("" on a pipe). With `repeat_at` = k the
        k-th question (from 0) got `repeats` bad answers first: its prompt, then `notice` and
        its prompt again for each of them. With `answered` = k the input ends after k answers:
        everything up to and including the prompt of question k, and no report.
        """
        out = []
        asked = 0
        for step in self.steps:
            if step is CLEAR:
                out.append(clear)
            elif isinstance(step, Text):
                out.append(step.text)
            else:
                out.append(step.prompt)
                if asked == repeat_at:
                    out.append((notice + step.prompt) * repeats)
                if asked == answered:
                    return "".join(out)
                asked += 1
        return "".join(out)


# ---- Running the program --------------------------------------------------------------------

@dataclass
class Run:
    status: int
    out: bytes
    err: bytes

    @property
    def text(self):
        return self.out.decode("utf-8")


# A program that runs the executable for us, such as wine for the Windows build: SKADA_RUNNER,
# split as a shell would (empty: the executable runs by itself).
RUNNER = shlex.split(os.environ.get("SKADA_RUNNER", ""))
SKIPPED = 77  # the status ctest reports as a skipped test


def require_runner(exe):
    """Skips the whole test, with the reason, when the executable cannot be run at all here."""
    if not RUNNER and exe.lower().endswith(".exe") and os.name != "nt":
        print(f"skipped: nothing here can run {exe} (no wine found)")
        sys.exit(SKIPPED)
    if not RUNNER:
        return
    try:
        keep_wine_running(exe)
        done = subprocess.run([*RUNNER, exe, "--version"], stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
    except (OSError, subprocess.TimeoutExpired) as error:
        print(f"skipped: {' '.join(RUNNER)} cannot run {exe}: {error}")
        sys.exit(SKIPPED)
    if done.returncode != 0 or not done.stdout.startswith(b"skada "):
        print(f"skipped: {' '.join(RUNNER)} cannot run {exe} (status {done.returncode}):",
              done.stderr.decode(errors="replace")[-2000:])
        sys.exit(SKIPPED)


def keep_wine_running(exe):
    """Wine starts its whole session anew for every program once its server has gone; a server
    kept for a minute after the last program makes each of the many runs of a test quick."""
    if "wine" not in os.path.basename(RUNNER[0]):
        return
    server = os.path.join(os.path.dirname(RUNNER[0]), "wineserver")
    if not os.access(server, os.X_OK):
        server = shutil.which("wineserver")
    if server is None:
        return
    # Nothing wine starts here may hold on to pipes of ours: it goes on in the background.
    quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
    prefix = os.environ.get("WINEPREFIX")
    if prefix and not os.path.isdir(prefix):
        # The very first start sets up wine's files, and says so on stderr: not counted.
        subprocess.run([*RUNNER, exe, "--version"], timeout=300, **quiet)
        subprocess.run([server, "-w"], timeout=120, **quiet)  # until that session is gone
    subprocess.run([server, "-p60"], timeout=120, **quiet)  # refused, harmlessly, when one runs already
    # Wine's own services start with the first program and stay with the server: started from
    # a run on no pipes of ours, they cannot keep a later run's output open.
    subprocess.run([*RUNNER, exe, "--version"], timeout=300, **quiet)


def executable():
    if len(sys.argv) < 2:
        sys.exit(f"usage: {sys.argv[0]} SKADA_EXECUTABLE [unittest options]")
    path = sys.argv.pop(1)
    if not os.path.isfile(path) or (not RUNNER and not os.access(path, os.X_OK)):
        sys.exit(f"{path}: not an executable")
    require_runner(path)
    return os.path.abspath(path)


def run(exe, args=(), stdin=b"", timeout=30, runner=None):
    """Runs skada with `stdin` (bytes, str or an open file) on a pipe and both outputs on pipes."""
    if isinstance(stdin, str):
        stdin = stdin.encode("utf-8")
    runner = RUNNER if runner is None else runner
    command = [*runner, exe, *args]
    # Now and then, on a loaded machine, the emulator ends without having started the program
    # at all: no output on standard output and none of skada's own messages. skada itself always
    # writes one or the other, so such a run is the emulator's, and is made again (twice at most).
    for _ in range(3 if runner else 1):
        if isinstance(stdin, bytes):
            done = subprocess.run(command, input=stdin, capture_output=True, timeout=timeout)
        else:
            if hasattr(stdin, "seek"):
                stdin.seek(0)
            done = subprocess.run(command, stdin=stdin, capture_output=True, timeout=timeout)
        if done.stdout or done.stderr.startswith(b"skada"):
            break
        print(f"the emulator did not run skada (status {done.returncode}), once more:",
              done.stderr.decode(errors="replace")[-500:], file=sys.stderr)
    return Run(done.returncode, done.stdout, done.stderr)


@dataclass(frozen=True)
class Await:
    """In the answers of run_on_terminal: the answers after it are typed only once `text` has
    come out `times` times, and `then()` is called first, so that a test can look at the
    program's files at that moment."""
    text: str
    then: object
    times: int = 1


def run_on_terminal(exe, args, answers, timeout=60, env=None):
    """Runs skada with standard output on a pseudo-terminal of 80 columns and 24 rows; returns
    (status, output, stderr).

    The terminal is in raw mode (no "\\n" to "\\r\\n" translation, so the bytes read are the
    bytes written). `answers` is the typed text, read from a file; or a list of typed texts and
    `Await`s, typed into a pipe as the Awaits allow.
    """
    controller, terminal = os.openpty()
    tty.setraw(terminal)
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
    turns = None if isinstance(answers, str) else list(answers)
    with tempfile.TemporaryFile() as stdin_file, tempfile.TemporaryFile() as stderr:
        if turns is None:
            stdin_file.write(answers.encode("utf-8"))
            stdin_file.seek(0)
        child = subprocess.Popen([exe, *args], stdin=stdin_file if turns is None else subprocess.PIPE,
                                 stdout=terminal, stderr=stderr, env=env)
        os.close(terminal)
        output = bytearray()

        def type_what_may_be_typed():
            while turns and (isinstance(turns[0], str) or output.count(turns[0].text.encode("utf-8")) >= turns[0].times):
                turn = turns.pop(0)
                if isinstance(turn, str):
                    child.stdin.write(turn.encode("utf-8"))
                    child.stdin.flush()
                else:
                    turn.then()
            if turns is not None and not turns and not child.stdin.closed:
                child.stdin.close()

        try:
            while True:
                if turns is not None:
                    type_what_may_be_typed()
                ready, _, _ = select.select([controller], [], [], timeout)
                if not ready:
                    child.kill()
                    raise AssertionError("no output from skada for %s seconds" % timeout)
                try:
                    chunk = os.read(controller, 65536)
                except OSError as error:  # the terminal's other side is closed: all read
                    if error.errno != errno.EIO:
                        raise
                    break
                if not chunk:
                    break
                output += chunk
        finally:
            os.close(controller)
            if turns is not None and not child.stdin.closed:
                child.stdin.close()
        status = child.wait(timeout)
        if turns:
            raise AssertionError(f"skada ended before it wrote {turns[0].text!r}")
        stderr.seek(0)
        return status, bytes(output), stderr.read()
