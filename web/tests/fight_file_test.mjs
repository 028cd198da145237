// The package's fight on a file on disk beside the real console on the same file: the package
// never writes over a fight that the console has open, left a log beside, or changed since the
// package read or wrote it, and says so with a FightRefusal; nothing the console saved is lost,
// and the package's fight is left as it was before the change it could not write.
//   SKADA_NATIVE=build/release/skada node fight_file_test.mjs build/web/package
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import { pathToFileURL } from 'node:url';

import { native } from './native.mjs';

const packageDir = path.resolve(process.argv[2]);
const { loadSkada } = await import(pathToFileURL(path.join(packageDir, 'skada.mjs')));
const { FightRefusal } = await import(pathToFileURL(path.join(packageDir, 'fight.mjs')));
const skada = await loadSkada();
const top = fs.mkdtempSync(path.join(os.tmpdir(), 'skada-fight-file-'));
process.on('exit', () => fs.rmSync(top, { recursive: true, force: true }));
let folders = 0;
// Each case in a folder of its own, so that what it leaves beside the file is its own.
const freshFile = () => {
  const folder = path.join(top, String(++folders));
  fs.mkdirSync(folder);
  return path.join(folder, 'strid.skada');
};
const besideNames = (file) => fs.readdirSync(path.dirname(file)).sort();

// A kross of damage 12 to a normally rolled sub-area, no armour: as the package takes it, and as
// the console's questions after "Vem träffas?" take it for a combatant it knows.
const kHit = { damageType: 2, location: 1, armour: 2, damage: 12, aimPoints: 1, quickAttack: 1 };
const kHitTyped = '2\n1\n2\n12\n1\n1\n';
const kGudrun = { name: 'Gudrun', strength: 14, toughness: 12 };
const kWhatNext = 'Vad nu?\n';

// `skada --fight=FILE` running on a pipe, its screens read as they come; killed at the end of
// the tests where a failure left it waiting.
const running = new Set();
test.after(() => running.forEach((child) => child.kill('SIGKILL')));
function consoleOn(file, seed) {
  const child = spawn(native, [`--fight=${file}`, '--seed', String(seed)]);
  running.add(child);
  child.on('exit', () => running.delete(child));
  let shown = '';
  let wake = () => {};
  child.stdout.setEncoding('utf8');
  child.stdout.on('data', (text) => {
    shown += text;
    wake();
  });
  const ended = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  const times = (text) => shown.split(text).length - 1;
  return {
    // Types `lines` and waits until the screens have shown `text` once more than before.
    async answer(lines, text) {
      const before = times(text);
      child.stdin.write(lines);
      await new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`the console did not show ${JSON.stringify(text)}:\n${shown}`)), 20000);
        wake = () => {
          if (times(text) > before) {
            clearTimeout(timer);
            resolve();
          }
        };
        ended.then(() => wake());
        wake();
      });
    },
    // Ends the fight from the menu after a hit, as the game master does.
    async end() {
      child.stdin.end('4\n');
      const { code } = await ended;
      assert.equal(code, 0, shown);
      assert.ok(shown.endsWith(`Striden är sparad i ${file}.\n`), shown);
    },
    // Killed where it stands, as by a power cut.
    async kill() {
      child.kill('SIGKILL');
      assert.equal((await ended).signal, 'SIGKILL');
    },
  };
}

function run(args, input = '') {
  return spawnSync(native, args, { input, maxBuffer: 1 << 30 });
}
// The console's --status --json of the fight, parsed.
function consoleStatus(file) {
  const shown = run([`--fight=${file}`, '--status', '--json']);
  assert.equal(shown.status, 0, `--status of ${file}: ${shown.stderr}`);
  return JSON.parse(shown.stdout);
}
const hitsOf = (file) => consoleStatus(file).combatants.map((c) => [c.name, c.hits]);
// SQLite's own verdict on the file, by another SQLite than the console's.
function integrity(file) {
  const checked = spawnSync('/usr/bin/python3', ['-c',
    'import sqlite3, sys\nc = sqlite3.connect(sys.argv[1])\nprint(c.execute("PRAGMA integrity_check").fetchall())\nc.close()', file]);
  assert.equal(checked.status, 0, String(checked.stderr));
  return checked.stdout.toString().trim();
}

// A fight the package began on `file`: Gudrun, struck once (hit 1).
async function packageFight(file, seed = 11) {
  const fight = await skada.openFight({ file, seed });
  const { id } = fight.add(kGudrun);
  assert.equal((await fight.strike(id, kHit)).hit, 1);
  return { fight, id };
}
// What the package's fight is, to see that a refused change left it so.
const held = (fight) => ({ bytes: Buffer.from(fight.export()), seed: fight.seed, combatants: fight.combatants() });
// What lies at and beside the file, to see that a refused change wrote nothing.
const onDisk = (file) => ({
  names: besideNames(file),
  bytes: besideNames(file).map((name) => fs.readFileSync(path.join(path.dirname(file), name))),
});

const refusal = (kind, text) => (fault) => {
  assert.ok(fault instanceof FightRefusal, String(fault));
  assert.equal(fault.kind, kind);
  assert.equal(fault.text, text);
  assert.equal(fault.message, text.trimEnd());
  return true;
};

// Every change the package makes, each on the fight of packageFight (Gudrun, id 1, one hit).
const kChanges = [
  { change: 'strike', make: (fight, id) => fight.strike(id, kHit) },
  { change: 'strike with own dice', make: (fight, id) =>
    fight.strike(id, { ...kHit, location: 5, subArea: 15 }, { askRoll: () => assert.fail('no roll is asked of a refused hit') }) },
  { change: 'add', make: (fight) => fight.add({ name: 'Orm', strength: 10, toughness: 9 }) },
  { change: 'change', make: (fight, id) => fight.change(id, { strength: 16 }) },
  { change: 'undo', make: (fight, id) => fight.undo(id) },
  { change: 'remove', make: (fight, id) => fight.remove(id) },
  { change: 'import', make: (fight) => fight.import(fight.export()) },
];
async function refusedEach(fight, id, file, expected) {
  for (const { change, make } of kChanges) {
    const before = { fight: held(fight), disk: onDisk(file) };
    await assert.rejects(async () => make(fight, id), expected, change);
    assert.deepEqual(held(fight), before.fight, `${change}: the package's fight is as it was before`);
    assert.deepEqual(onDisk(file), before.disk, `${change}: nothing written at or beside the file`);
  }
}

test('a fight the console has open is never written over: every change refused, the console\'s hits kept', async () => {
  const file = freshFile();
  const { fight, id } = await packageFight(file);
  const game = consoleOn(file, 8);
  await game.answer('', 'Vem träffas? ');
  await game.answer(`1\n${kHitTyped}`, kWhatNext); // the console's hit 2, in its log
  await refusedEach(fight, id, file, refusal('openElsewhere',
    `skada: ${file}-wal ligger nu bredvid ${file}: striden har öppnats i skada eller något annat sedan den lästes här. `
    + 'Det här sparades inte, och filen lämnas orörd: öppna den igen här när skada har avslutat striden.\n'));
  // One more hit in the console, which once found the file malformed under it.
  await game.answer(`1\n1\n${kHitTyped}`, kWhatNext);
  await game.end();
  assert.deepEqual(besideNames(file), ['strid.skada']);
  assert.equal(integrity(file), "[('ok',)]");
  assert.deepEqual(hitsOf(file), [['Gudrun', 3]]);
  fight.close();
});

test('a file the console changed and closed is refused to the fight that read it before; opened again it goes on', async () => {
  const file = freshFile();
  const { fight, id } = await packageFight(file);
  const typed = run([`--fight=${file}`, '--seed', '8'], `1\n${kHitTyped}4\n`);
  assert.equal(typed.status, 0, String(typed.stderr));
  await refusedEach(fight, id, file, refusal('changedElsewhere',
    `skada: ${file} är inte längre som den var när den lästes eller sparades här: skada eller något annat har ändrat `
    + 'eller bytt ut den. Det här sparades inte, och filen lämnas orörd: öppna den igen för att fortsätta med striden '
    + 'som den är nu.\n'));
  assert.deepEqual(hitsOf(file), [['Gudrun', 2]]);
  fight.close();
  // Opened again after the console closed it: the console's hit is there and the next is hit 3.
  const again = await skada.openFight({ file, seed: 12 });
  assert.deepEqual(again.combatants().map((c) => [c.name, c.hits]), [['Gudrun', 2]]);
  assert.equal((await again.strike(id, kHit)).hit, 3);
  again.close();
  assert.deepEqual(besideNames(file), ['strid.skada']);
  assert.equal(integrity(file), "[('ok',)]");
  assert.deepEqual(hitsOf(file), [['Gudrun', 3]]);
});

test('after the console has closed the fight the package opens it and strikes on, and the console after it', async () => {
  const file = freshFile();
  const made = run([`--fight=${file}`, '--seed', '8'], `Gudrun\n14\n12\n2\n${kHitTyped}1\n1\n${kHitTyped}4\n`);
  assert.equal(made.status, 0, String(made.stderr));
  const fight = await skada.openFight({ file, seed: 5 });
  const [gudrun] = fight.combatants();
  assert.equal(gudrun.hits, 2);
  assert.equal((await fight.strike(gudrun.id, kHit)).hit, 3);
  // A look from the console changes nothing the package would refuse.
  assert.deepEqual(hitsOf(file), [['Gudrun', 3]]);
  assert.equal(fight.add({ name: 'Orm', strength: 10, toughness: 9 }).existed, false);
  assert.deepEqual(hitsOf(file), [['Gudrun', 3], ['Orm', 0]]);
  fight.close();
  const more = run([`--fight=${file}`, '--seed', '9'], `2\n${kHitTyped}4\n`);
  assert.equal(more.status, 0, String(more.stderr));
  assert.deepEqual(hitsOf(file), [['Gudrun', 3], ['Orm', 1]]);
  assert.equal(integrity(file), "[('ok',)]");
});

const atOpening = (file, ending) =>
  `skada: ${file}${ending} ligger bredvid ${file}: striden är öppen i skada eller stängdes mitt i en ändring, och `
  + 'filen ensam är kanske inte hela striden. Filen lämnas orörd: avsluta striden i skada, eller öppna och avsluta '
  + `den en gång med skada --fight=${file} om skada stängdes mitt i den.\n`;

test('a log the console left when it was stopped is refused at the open until skada has folded it back', async () => {
  const file = freshFile();
  const game = consoleOn(file, 8);
  await game.answer(`Gudrun\n14\n12\n2\n${kHitTyped}`, kWhatNext);
  await game.kill();
  // The hit is in the log alone: the file's bytes without it hold a fight of no hits.
  assert.deepEqual(besideNames(file), ['strid.skada', 'strid.skada-shm', 'strid.skada-wal']);
  const left = onDisk(file);
  await assert.rejects(skada.openFight({ file }), refusal('openElsewhere', atOpening(file, '-wal')));
  assert.deepEqual(onDisk(file), left);
  // As the refusal says: opened and ended once in skada, the log is in the file.
  assert.equal(run([`--fight=${file}`], '0\n').status, 0);
  assert.deepEqual(besideNames(file), ['strid.skada']);
  const fight = await skada.openFight({ file, seed: 1 });
  assert.deepEqual(fight.combatants().map((c) => [c.name, c.hits]), [['Gudrun', 1]]);
  assert.equal((await fight.strike(fight.combatants()[0].id, kHit)).hit, 2);
  fight.close();
  assert.deepEqual(hitsOf(file), [['Gudrun', 2]]);
});

test('whatever of SQLite\'s lies beside the file, and a second name of it, are refused at the open', async () => {
  const kLinked = (file) => `skada: ${file} har fler än ett namn (en hård länk). Två terminaler kunde då föra striden `
    + 'var för sig och skada filen; ta bort de andra namnen. Filen lämnas orörd.\n';
  const cases = [
    { left: '-wal', kind: 'openElsewhere', text: (file) => atOpening(file, '-wal') },
    { left: '-shm', kind: 'openElsewhere', text: (file) => atOpening(file, '-shm') },
    { left: '-journal', kind: 'openElsewhere', text: (file) => atOpening(file, '-journal') },
    { link: 'annan.skada', kind: 'linked', text: kLinked },
  ];
  for (const { left, link, kind, text } of cases) {
    const file = freshFile();
    const { fight } = await packageFight(file);
    fight.close();
    if (left) fs.writeFileSync(file + left, '');
    if (link) fs.linkSync(file, path.join(path.dirname(file), link));
    const before = onDisk(file);
    await assert.rejects(skada.openFight({ file }), refusal(kind, text(file)), left ?? link);
    assert.deepEqual(onDisk(file), before, left ?? link);
  }
});

test('a change is refused where the file was edited, replaced, removed, linked or given a journal since', async () => {
  const stillChanged = (file) => `skada: ${file} är inte längre som den var när den lästes eller sparades här: skada `
    + 'eller något annat har ändrat eller bytt ut den. Det här sparades inte, och filen lämnas orörd: öppna den igen för '
    + 'att fortsätta med striden som den är nu.\n';
  const cases = [
    { what: 'edited in place, of the same size and times', kind: 'changedElsewhere', text: stillChanged, make: (file) => {
      // Times of a whole second, which the edit's times are set back to exactly.
      fs.utimesSync(file, 1700000000, 1700000000);
      const before = fs.statSync(file);
      const edited = spawnSync('/usr/bin/python3', ['-c',
        'import sqlite3, sys\nc = sqlite3.connect(sys.argv[1])\nc.execute("UPDATE combatant SET strength = 15")\nc.commit()\nc.close()', file]);
      assert.equal(edited.status, 0, String(edited.stderr));
      fs.utimesSync(file, 1700000000, 1700000000);
      const after = fs.statSync(file);
      assert.deepEqual([after.size, after.mtimeMs, after.ino], [before.size, before.mtimeMs, before.ino]);
    } },
    { what: 'replaced by a copy of the same bytes', kind: 'changedElsewhere', text: stillChanged, make: (file) => {
      fs.copyFileSync(file, `${file}.kopia`);
      fs.renameSync(`${file}.kopia`, file);
    } },
    { what: 'removed', kind: 'removed', make: (file) => fs.rmSync(file), text: (file) =>
      `skada: ${file} finns inte längre: den har tagits bort eller flyttats sedan den lästes här. Det här sparades inte, `
      + 'och ingen ny fil görs i dess ställe.\n' },
    { what: 'given a second name', kind: 'linked', make: (file) => fs.linkSync(file, `${file}.annan`),
      clear: (file) => fs.rmSync(`${file}.annan`), text: (file) =>
        `skada: ${file} har fler än ett namn (en hård länk). Två terminaler kunde då föra striden var för sig och skada `
        + 'filen; ta bort de andra namnen. Det här sparades inte, och filen lämnas orörd.\n' },
    { what: 'given a journal', kind: 'openElsewhere', make: (file) => fs.writeFileSync(`${file}-journal`, ''),
      clear: (file) => fs.rmSync(`${file}-journal`), text: (file) =>
        `skada: ${file}-journal ligger nu bredvid ${file}: striden har öppnats i skada eller något annat sedan den lästes `
        + 'här. Det här sparades inte, och filen lämnas orörd: öppna den igen här när skada har avslutat striden.\n' },
  ];
  for (const { what, kind, text, make, clear } of cases) {
    const file = freshFile();
    const { fight, id } = await packageFight(file);
    make(file);
    await refusedEach(fight, id, file, refusal(kind, text(file)));
    if (clear) {
      // Put back as it was, the file is the one the package wrote: the fight goes on where it stood.
      clear(file);
      assert.equal((await fight.strike(id, kHit)).hit, 2, what);
      assert.deepEqual(hitsOf(file), [['Gudrun', 2]], what);
    }
    fight.close();
  }
});

test('a file changed while a hit waits for the game master\'s roll is refused after it, the fight left as before it', async () => {
  const file = freshFile();
  const { fight, id } = await packageFight(file);
  const before = held(fight);
  let asked = 0;
  const askRoll = ({ lowest }) => {
    // The console strikes and ends while the package's hit waits for its first roll.
    if (++asked === 1) assert.equal(run([`--fight=${file}`, '--seed', '8'], `1\n${kHitTyped}4\n`).status, 0);
    return lowest;
  };
  await assert.rejects(fight.strike(id, { ...kHit, location: 5, subArea: 15 }, { askRoll }), refusal('changedElsewhere',
    `skada: ${file} är inte längre som den var när den lästes eller sparades här: skada eller något annat har ändrat `
    + 'eller bytt ut den. Det här sparades inte, och filen lämnas orörd: öppna den igen för att fortsätta med striden '
    + 'som den är nu.\n'));
  assert.ok(asked > 0);
  assert.deepEqual(held(fight), before);
  assert.deepEqual(besideNames(file), ['strid.skada']);
  assert.deepEqual(hitsOf(file), [['Gudrun', 2]]);
  fight.close();
});
