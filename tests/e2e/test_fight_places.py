#!/usr/bin/env python3
"""The fight in places it may not write and files it may not use: a look at a fight in a read-only
folder, on a read-only mount or in another user's file gives the fight and creates nothing; a look
by another user in a shared folder leaves nothing that keeps the owner from saving; a hit that
could not be saved is refused before its first question; and each refusal names its cause (no
right to read, a name too long, the fight's id without a schema version) in every mode.

Run as root, the program runs as unprivileged users (setpriv), since root may write anywhere.

    python3 test_fight_places.py SKADA_EXECUTABLE
"""
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest
from contextlib import closing

import skada_run

EXE = skada_run.executable()


def setUpModule():
    # The unprivileged users run a copy in a folder they may reach: the build folder may lie under
    # one only its owner may enter (a clone in a private temporary folder, say).
    global EXE
    reachable = tempfile.mkdtemp()
    unittest.addModuleCleanup(shutil.rmtree, reachable, True)
    os.chmod(reachable, 0o755)
    EXE = shutil.copy2(EXE, os.path.join(reachable, os.path.basename(EXE)))

OWNER, OTHER = 65533, 65534  # two unprivileged users without a name or a group
# A cut of 40 on the left hand, no armour, a T10, no quick attack, for a new combatant Anna.
FIRST_HIT = ["Anna", "10", "10", "2", "1", "1", "5", "12", "2", "40", "1", "1", "4"]
# The same on Anna, number 1 in the list.
NEXT_HIT = ["1", "1", "1", "5", "12", "2", "40", "1", "1", "4"]
LIST_PROMPT = "Vem träffas? Skriv numret eller ett nytt namn: "
STATUS, JSON, UNDO = ("--status",), ("--status", "--json"), ("--undo", "Anna")
HIT_RUN = ()
EVERY_MODE = (STATUS, JSON, UNDO, HIT_RUN)


def lines(answers):
    return "".join(a + "\n" for a in answers).encode()


def run(path, args=(), answers=(), user=None, mounted_read_only=None):
    """The program on pipes: as `user` where given, inside a mount namespace of its own with
    `mounted_read_only` bound read-only over itself where given."""
    command = [EXE, f"--fight={path}", *args]
    if mounted_read_only is not None:
        command = ["unshare", "-m", "sh", "-c", 'mount --bind -o ro "$0" "$0" && exec "$@"', mounted_read_only,
                   *command]
    if user is not None:
        command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups", *command]
    done = subprocess.run(command, input=lines(answers), capture_output=True, timeout=60)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def folder_as_it_is(folder):
    """Each name in the folder with its owner, mode and bytes."""
    found = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        status = os.stat(path)
        with open(path, "rb") as file:
            found[name] = (status.st_uid, oct(status.st_mode), file.read())
    return found


def can_run_as_others():
    return os.geteuid() == 0 and shutil.which("setpriv") is not None


class Places(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.top, True)
        os.chmod(self.top, 0o755)
        self.folder = os.path.join(self.top, "strider")
        os.mkdir(self.folder)
        self.path = os.path.join(self.folder, "strid.sqlite")

    def make_fight(self, user=None):
        """A fight of one hit on Anna, and its looks as its maker sees them where it may write."""
        done = run(self.path, answers=FIRST_HIT, user=user)
        self.assertEqual(done[0], 0, done[2])
        looks = {args: run(self.path, args, user=user) for args in (STATUS, JSON)}
        self.assertEqual(looks[STATUS][1].split("\n")[0], "Anna: 1 träff")
        self.assertTrue(looks[JSON][1].startswith('{"record":"fight","version":1,"combatants":[{"name":"Anna","hits":1,'))
        self.assertEqual(sorted(os.listdir(self.folder)), [os.path.basename(self.path)])
        return looks


@unittest.skipUnless(can_run_as_others(), "needs root and setpriv to run as unprivileged users")
class LooksWhereItMayNotWrite(Places):
    def assert_looks_unchanged(self, looks, **how):
        before = folder_as_it_is(self.folder)
        for args in (STATUS, JSON):
            with self.subTest(args=args):
                self.assertEqual(run(self.path, args, **how), (0, looks[args][1], ""))
                self.assertEqual(folder_as_it_is(self.folder), before)

    def test_a_look_in_a_read_only_folder(self):
        # Also a name with what a URI's file name would read otherwise.
        for name in ("strid.sqlite", "strid ?mode=rwc#%41.sqlite"):
            with self.subTest(name=name):
                self.path = os.path.join(self.folder, name)
                os.chmod(self.folder, 0o755)
                looks = self.make_fight()
                os.chmod(self.folder, 0o555)
                self.assert_looks_unchanged(looks, user=OTHER)
                os.chmod(self.folder, 0o755)
                os.remove(self.path)

    def test_a_look_at_another_users_file_of_mode_0444_in_a_shared_folder(self):
        os.chmod(self.folder, 0o1777)
        looks = self.make_fight(user=OWNER)
        os.chmod(self.path, 0o444)
        self.assert_looks_unchanged(looks, user=OTHER)

    def test_a_look_on_a_read_only_mount(self):
        looks = self.make_fight()
        mounted = subprocess.run(["unshare", "-m", "sh", "-c", 'mount --bind -o ro "$0" "$0" && ! touch "$0/x"',
                                  self.folder], capture_output=True)
        if mounted.returncode != 0:
            self.skipTest("needs a mount namespace of its own (unshare -m) and a read-only bind mount in it")
        # As root, whom only the mount keeps from writing.
        self.assert_looks_unchanged(looks, mounted_read_only=self.folder)

    def test_a_look_by_another_user_in_a_shared_folder_leaves_the_owner_free_to_save(self):
        os.chmod(self.folder, 0o777)
        looks = self.make_fight(user=OWNER)
        self.assert_looks_unchanged(looks, user=OTHER)
        self.assertEqual({owner for owner, _, _ in folder_as_it_is(self.folder).values()}, {OWNER})
        status, out, err = run(self.path, answers=NEXT_HIT, user=OWNER)
        self.assertEqual((status, err), (0, ""))
        self.assertIn("Träffen är sparad som träff 2.\n", out)
        self.assertEqual(run(self.path, STATUS, user=OWNER)[1].split("\n")[0], "Anna: 2 träffar")

    def test_looks_by_another_user_while_the_owner_plays(self):
        # The owner's terminals one after another, each a few hits from a fixed seed, so that the
        # looks come while a terminal has the fight open, as one opens or closes it, and between.
        os.chmod(self.folder, 0o777)
        self.make_fight(user=OWNER)
        owner_runs, hits_each = 60, 4
        answers = os.path.join(self.top, "svar")
        with open(answers, "wb") as file:
            file.write(lines(["1"] + (NEXT_HIT[1:-1] + ["1", "1"]) * (hits_each - 1) + NEXT_HIT[1:]))
        owner = subprocess.Popen(
            ["setpriv", f"--reuid={OWNER}", f"--regid={OWNER}", "--clear-groups", "sh", "-c",
             'for seed in $(seq "$3"); do "$0" --fight="$1" --seed "$seed" < "$2" > /dev/null || exit 1; done',
             EXE, self.path, answers, str(owner_runs)])
        self.addCleanup(owner.wait)
        self.addCleanup(owner.kill)
        seen = {STATUS: [], JSON: []}
        while owner.poll() is None or not seen[JSON]:
            for args in (STATUS, JSON):
                status, out, err = run(self.path, args, user=OTHER)
                self.assertEqual((status, err), (0, ""))
                if args == STATUS:
                    first = out.split("\n")[0]
                    self.assertRegex(first, r"^Anna: \d+ träff(ar)?$")
                    seen[args].append(int(first.split()[1]))
                else:
                    seen[args].append(json.loads(out)["combatants"][0]["hits"])
        self.assertEqual(owner.wait(), 0)
        for args, counts in seen.items():
            with self.subTest(args=args):
                self.assertEqual(counts, sorted(counts))  # never a hit seen and then not
        self.assertEqual(run(self.path, STATUS, user=OTHER)[1].split("\n")[0],
                         f"Anna: {1 + owner_runs * hits_each} träffar")
        self.assertEqual({owner for owner, _, _ in folder_as_it_is(self.folder).values()}, {OWNER})

    def test_a_hit_that_could_not_be_saved_is_refused_before_its_first_question(self):

        # Another user's reader that may not write the fight leaves its log and index behind,
        # which the owner may not write.
        os.chmod(self.folder, 0o777)
        self.make_fight(user=OWNER)
        reader = ("import sqlite3, sys\n"
                  "db = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)\n"
                  "db.execute('SELECT count(*) FROM hit').fetchall()\n"
                  "db.close()\n")
        subprocess.run(["setpriv", f"--reuid={OTHER}", f"--regid={OTHER}", "--clear-groups", sys.executable, "-c",
                        reader, self.path], check=True, timeout=60)
        left = folder_as_it_is(self.folder)
        if sorted(left) != ["strid.sqlite", "strid.sqlite-shm", "strid.sqlite-wal"]:
            self.skipTest("this SQLite's reader leaves nothing behind to keep the owner from writing")
        self.assertEqual(left["strid.sqlite-shm"][0], OTHER)
        before = folder_as_it_is(self.folder)
        refusal = f"skada: {self.path} går inte att skriva till eller skapa. Filen lämnas orörd.\n"
        for args, answers in ((HIT_RUN, NEXT_HIT), (UNDO, ())):
            with self.subTest(args=args):
                self.assertEqual(run(self.path, args, answers, user=OWNER), (5, "", refusal))
                self.assertEqual(folder_as_it_is(self.folder), before)
        # The looks still read it, through the log another user holds.
        self.assertEqual(run(self.path, STATUS, user=OWNER)[1].split("\n")[0], "Anna: 1 träff")


class RefusalsNameTheirCause(Places):
    def assert_refused_in_every_mode(self, status, message, user=None):
        """`message` for `self.path` and `status` in every mode, with nothing asked or written."""
        before = folder_as_it_is(self.folder) if os.access(self.folder, os.R_OK | os.X_OK) else None
        for args in EVERY_MODE:
            with self.subTest(args=args):
                answers = NEXT_HIT if args == HIT_RUN else ()
                self.assertEqual(run(self.path, args, answers, user=user), (status, "", message.format(self.path)))
                if before is not None:
                    self.assertEqual(folder_as_it_is(self.folder), before)

    @unittest.skipUnless(can_run_as_others(), "needs root and setpriv to run as unprivileged users")
    def test_a_file_or_folder_it_may_not_read(self):
        forbidden = "skada: {} går inte att läsa: behörighet saknas. Filen lämnas orörd.\n"
        self.make_fight()
        for name, file_mode, folder_mode in (("a file of mode 0000", 0o000, 0o755),
                                             ("a folder it may not search", 0o644, 0o700)):
            with self.subTest(name):
                os.chmod(self.path, file_mode)
                os.chmod(self.folder, folder_mode)
                self.assert_refused_in_every_mode(5, forbidden, user=OTHER)
        os.chmod(self.folder, 0o755)

    def test_a_name_longer_than_the_system_takes(self):
        too_long = "skada: {} är ett längre namn än systemet tillåter. Ingen fil är öppnad.\n"
        limit = os.pathconf(self.folder, "PC_NAME_MAX")
        deep = os.path.join(self.folder, *["m" * 200] * (os.pathconf(self.folder, "PC_PATH_MAX") // 200 + 1))
        for name, path in (("a file's name", os.path.join(self.folder, "s" * (limit + 1) + ".sqlite")),
                           ("a folder's name", os.path.join(self.folder, "m" * (limit + 1), "strid.sqlite")),
                           ("the whole path", os.path.join(deep, "strid.sqlite"))):
            with self.subTest(name):
                self.path = path
                self.assert_refused_in_every_mode(5, too_long)

    def test_the_fights_id_without_a_schema_version(self):
        damaged = "skada: {} är skadad och kan inte läsas. Filen lämnas orörd.\n"
        self.make_fight()
        # The fight's tables copied into a new file, which keeps no version, and its id set by
        # hand; and the id alone in an empty file.
        copy = os.path.join(self.folder, "kopia.sqlite")
        with closing(sqlite3.connect(self.path)) as source, closing(sqlite3.connect(copy)) as made:
            made.executescript("\n".join(source.iterdump()))
            made.execute("PRAGMA application_id = 1399546212")
            self.assertEqual(made.execute("PRAGMA user_version").fetchone(), (0,))
        bare = os.path.join(self.folder, "bara-id.sqlite")
        with closing(sqlite3.connect(bare)) as made:
            made.execute("PRAGMA application_id = 1399546212")
        for path in (copy, bare):
            with self.subTest(os.path.basename(path)):
                self.path = path
                self.assert_refused_in_every_mode(8, damaged)


if __name__ == "__main__":
    unittest.main()
