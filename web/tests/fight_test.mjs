// The package's fight under Node against the console's fight: the same combatants, answers and
// seed, the package on a file on disk and the native program through its pipe, give the same
// `--status --json`, read by the native program from both files; a console's fight imported,
// struck further and exported is the console's fight struck further; and a file that is not a
// fight, an empty one, one of a newer version and a damaged one are refused with the console's
// words, changing nothing.
//   SKADA_NATIVE=build/release/skada node fight_test.mjs build/web/package
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import { pathToFileURL } from 'node:url';

import { native, picker, randomHit } from './native.mjs';
import { assertFitsSchema } from './schema.mjs';

const packageDir = path.resolve(process.argv[2]);
const { loadSkada } = await import(pathToFileURL(path.join(packageDir, 'skada.mjs')));
const { FightRefusal } = await import(pathToFileURL(path.join(packageDir, 'fight.mjs')));
const skada = await loadSkada();
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'skada-fight-'));
process.on('exit', () => fs.rmSync(folder, { recursive: true, force: true }));
const inFolder = (name) => path.join(folder, name);

function run(args, input = '') {
  return spawnSync(native, args, { input, maxBuffer: 1 << 30 });
}
// What the console says of the whole fight in `file`, as bytes.
function nativeStatus(file, json = true) {
  const shown = run([`--fight=${file}`, '--status', ...(json ? ['--json'] : [])]);
  assert.equal(shown.status, 0, `--status of ${file}: ${shown.stderr}`);
  return shown.stdout;
}

const kCombatants = {
  Gudrun: { strength: 14, toughness: 12, armour: [3, 2, 2, 4, 4, 1, 1] }, // every area stored
  Orm: { strength: 10, toughness: 9, armour: [null, null, null, null, null, null, null] }, // none
  Åsa: { strength: 8, toughness: 15, armour: [2, null, null, 5, 5, null, null] }, // some
  Tore: { strength: 12, toughness: 12, armour: [null, null, null, null, null, null, null] },
};
const absorptionLines = (armour) => armour.map((value) => String(value ?? -1));

// One game played on both: the package's fight (its steps done at once) and the console's lines
// for the same steps, typed into `skada --fight=FILE` in one go. Each step is a hit on a named
// combatant (added on its first hit, the blow located first or in one call) and then what next:
// another hit, an undo with a yes, a change of a combatant or a removal with a yes.
async function play(fight, steps) {
  const known = structuredClone(kCombatants);
  const lines = [];
  for (const step of steps) {
    const c = known[step.who];
    lines.push(step.who);
    let id = fight.combatants().find((known) => known.name === step.who)?.id;
    if (id === undefined) {
      id = fight.add({ name: step.who, ...c }).id;
      lines.push(String(c.strength), String(c.toughness));
      lines.push(...(c.armour.every((value) => value === null) ? ['2'] : ['1', ...absorptionLines(c.armour)]));
    }
    const answers = { ...step.answers };
    delete answers.strength;
    delete answers.toughness;
    const locatingNames = skada.rules.answers.slice(0, skada.rules.locatingAnswers);
    const locating = Object.fromEntries(Object.entries(answers).filter(([name]) => locatingNames.includes(name)));
    const rest = Object.fromEntries(Object.entries(answers).filter(([name]) => !locatingNames.includes(name)));
    const located = fight.locate(id, locating);
    // The console asks what the package says the fight asks: a wrong list would shift every line.
    lines.push(...fight.questionsFor(id, rest, located).map((name) => String(answers[name])));
    const seed = fight.seed;
    const hit = step.inOneCall ? await fight.strike(id, answers) : await fight.strike(id, rest, { located });
    // The hit keeps the generator's state before it, which replays it alone as a single hit.
    assert.equal(hit.record.seed, seed);
    assertFitsSchema(hit.record, `a hit of the fight, seed ${seed}`);
    const area = skada.rules.subAreas.find((s) => s.number === located.subArea.number)?.bodyArea;
    const stored = area === undefined ? null : c.armour[area - 1];
    const alone = { ...answers, strength: c.strength, toughness: c.toughness,
      ...(stored === null ? {} : { armour: 1, absorption: stored }) };
    assert.equal(skada.resolveHit(alone, seed).report, hit.report);
    assert.match(hit.saved, /^\nTräffen är sparad som träff \d+\.\n/);
    assert.ok(hit.transcript.endsWith(hit.report));
    if (step.then === 'undo') {
      const last = fight.lastHit(id);
      assert.equal(last.hit, hit.hit);
      assert.match(last.text, new RegExp(`^Ångra träff ${hit.hit} mot ${step.who}, `));
      assert.equal(fight.undo(id, last.hit).hit, hit.hit);
      lines.push('2', '1');
    }
    if (step.then?.change) {
      const changed = fight.combatants().findIndex((known) => known.name === step.then.change);
      const to = step.then.to;
      assert.match(fight.change(fight.combatants()[changed].id, to), new RegExp(`^${step.then.change} är ändrad\\.\n`));
      lines.push('3', String(changed + 1), String(to.strength), String(to.toughness), ...absorptionLines(to.armour));
      Object.assign(known[step.then.change], to);
    } else if (step.then?.remove) {
      const removed = fight.combatants().findIndex((known) => known.name === step.then.remove);
      assert.equal(fight.remove(fight.combatants()[removed].id), `${step.then.remove} är borttagen ur striden.\n`);
      lines.push('5', String(removed + 1), '1');
    } else {
      lines.push('1');
    }
  }
  // The list's 0 ends the fight.
  lines.push('0');
  return `${lines.join('\n')}\n`;
}

// Hits of random answers on three combatants (and a fourth, struck twice and removed), an undo,
// a change, both ways of locating.
function game(seed, count) {
  const pick = picker(seed);
  const steps = [];
  for (let i = 0; i < count; ++i) {
    const { answers } = randomHit(pick);
    steps.push({ who: ['Gudrun', 'Orm', 'Åsa'][i % 3], answers, inOneCall: i % 4 === 1 });
  }
  if (count > 7) steps[7].then = 'undo';
  if (count > 20) {
    steps[15].then = { change: 'Orm', to: { strength: 13, toughness: 11, armour: [1, null, 2, null, 3, null, 4] } };
    steps.splice(20, 0, { who: 'Tore', answers: randomHit(pick).answers },
      { who: 'Tore', answers: randomHit(pick).answers, then: { remove: 'Tore' } });
  }
  return steps;
}

test('a fight on a file on disk keeps the state the console keeps with the same answers and seed', async () => {
  const file = inFolder('paket.skada');
  const fight = await skada.openFight({ file, seed: 2024 });
  const typed = await play(fight, game(77, 36));
  const console = inFolder('konsol.skada');
  const played = run([`--fight=${console}`, '--seed', '2024'], typed);
  assert.equal(played.status, 0, String(played.stderr));
  const expected = nativeStatus(console);
  assert.deepEqual(nativeStatus(file), expected);
  assert.equal(fight.status({ json: true }), expected.toString('utf8'));
  assert.equal(fight.status(), nativeStatus(console, false).toString('utf8'));
  // 36 hits on three, one of them undone; the fourth combatant removed with its two.
  assert.deepEqual(JSON.parse(expected).combatants.map((c) => [c.name, c.hits]), [['Gudrun', 12], ['Orm', 11], ['Åsa', 12]]);
  // The file on disk is the fight as exported, and the native program reads every hit of it.
  assert.deepEqual(fs.readFileSync(file), Buffer.from(fight.export()));
  fight.close();
});

test('each combatant\'s state is the console\'s screen and its object of --status --json', async () => {
  const fight = await skada.openFight({ seed: 5 });
  await play(fight, game(5, 6));
  const whole = JSON.parse(fight.status({ json: true }));
  assertFitsSchema(whole, 'the fight\'s --status --json');
  for (const [i, c] of fight.combatants().entries()) {
    const state = fight.state(c.id);
    assert.deepEqual(state.json, whole.combatants[i]);
    assert.ok(fight.status().includes(state.text));
    assert.equal(c.hits, state.json.hits);
    assert.equal(String(c.trauma), String(state.json.trauma));
  }
});

test('a console\'s fight imported, struck further and exported is the console\'s fight struck further', async () => {
  const first = game(99, 9).slice(0, 8);
  const more = game(100, 24).slice(8);
  const begun = inFolder('begun.skada');
  const scratch = await skada.openFight({ seed: 31 });
  const typedFirst = await play(scratch, first);
  assert.equal(run([`--fight=${begun}`, '--seed', '31'], typedFirst).status, 0);
  // The package imports the console's file into a fight that already holds another.
  const fight = await skada.openFight({ seed: 1 });
  fight.add({ name: 'Någon annan', strength: 1, toughness: 1 });
  fight.import(fs.readFileSync(begun), { name: 'begun.skada', seed: 32 });
  assert.deepEqual(Buffer.from(fight.status({ json: true })), nativeStatus(begun));
  const typedMore = await play(fight, more);
  const exported = inFolder('exported.skada');
  fs.writeFileSync(exported, fight.export());
  const continued = inFolder('continued.skada');
  fs.copyFileSync(begun, continued);
  assert.equal(run([`--fight=${continued}`, '--seed', '32'], typedMore).status, 0);
  assert.deepEqual(nativeStatus(exported), nativeStatus(continued));
});

test('own dice: each roll awaited, the hit keeping no seed, the state the console\'s with the same rolls', async () => {
  const pick = picker(4);
  const fight = await skada.openFight({ seed: 0 });
  const { id } = fight.add({ name: 'Orm', ...kCombatants.Orm });
  const lines = [];
  for (let i = 0; i < 5; ++i) {
    lines.push('Orm', ...(i === 0 ? ['10', '9', '2'] : []));
    // A typed sub-area and fixed damage: every roll comes after the last answer.
    const answers = { damageType: pick.choice([1, 2, 3]), lethal: 1, location: 5, subArea: pick.between(1, 26), armour: 2,
      damage: pick.between(5, 40), aimPoints: 1, quickAttack: 1 };
    if (answers.damageType !== 1) delete answers.lethal;
    const rolls = [];
    const hit = await fight.strike(id, answers, {
      askRoll: ({ lowest, highest }) => {
        rolls.push(pick.between(lowest, Math.min(highest, lowest + 9)));
        return rolls.at(-1);
      },
    });
    assert.equal(hit.record.seed, null);
    lines.push(...fight.questionsFor(id, answers).map((name) => String(answers[name])), ...rolls.map(String), '1');
  }
  lines.push('0');
  const console = inFolder('egna.skada');
  const played = run([`--fight=${console}`, '--manual-dice'], `${lines.join('\n')}\n`);
  assert.equal(played.status, 0, String(played.stderr));
  assert.equal(fight.status({ json: true }), nativeStatus(console).toString('utf8'));
});

// A combatant removed while a hit on it waits for a roll: the hit is not saved on anybody, and the
// file stays one the console reads.
test('a hit on a combatant removed while it waits for a roll is refused, saving nothing', async () => {
  const fight = await skada.openFight({ seed: 0 });
  const { id } = fight.add({ name: 'Orm', ...kCombatants.Orm });
  const answers = { damageType: 2, location: 5, subArea: 12, armour: 2, damage: 20, aimPoints: 1, quickAttack: 1 };
  let removed = '';
  const hit = fight.strike(id, answers, {
    askRoll: ({ lowest }) => {
      if (!removed) removed = fight.remove(id);
      return lowest;
    },
  });
  await assert.rejects(hit, RangeError);
  assert.equal(removed, 'Orm är borttagen ur striden.\n');
  assert.deepEqual(fight.combatants(), []);
  const file = inFolder('borttagen.skada');
  fs.writeFileSync(file, fight.export());
  assert.equal(nativeStatus(file, false).toString('utf8'), 'Inga stridande än.\n');
});

// Files the fight will not take: each refused with what `skada --fight=FILE` says of it (an empty
// file, a new fight to the console, is no fight to import), and nothing changed.
function sqlite(file, sql) {
  const done = spawnSync('/usr/bin/python3', ['-c',
    'import sqlite3, sys\nwith sqlite3.connect(sys.argv[1]) as db: db.executescript(sys.argv[2])', file, sql]);
  assert.equal(done.status, 0, String(done.stderr));
}
function consoleFight(file) {
  const typed = 'Gudrun\n14\n12\n2\n1\n1\n1\n2\n12\n1\n1\n0\n';
  assert.equal(run([`--fight=${file}`, '--seed', '8'], typed).status, 0, 'the console made its fight');
}
const kRefusedFiles = [
  { name: 'text.skada', kind: 'notAFight', make: (file) => fs.writeFileSync(file, 'Gudrun 14 12\n') },
  { name: 'other.skada', kind: 'notAFight', make: (file) => sqlite(file, 'CREATE TABLE notes(text);') },
  { name: 'empty.skada', kind: 'notAFight', make: (file) => fs.writeFileSync(file, ''),
    text: (file) => `skada: ${file} är ingen strid från skada. Filen lämnas orörd.\n` },
  { name: 'newer.skada', kind: 'newerVersion', make: (file) => { consoleFight(file); sqlite(file, 'PRAGMA user_version = 1000;'); } },
  { name: 'edited.skada', kind: 'damaged', make: (file) => { consoleFight(file); sqlite(file, 'UPDATE combatant SET hits = -1;'); } },
  // The fight's id without the schema's version, as when a fight's tables are read into a new file.
  { name: 'unversioned.skada', kind: 'damaged', make: (file) => { consoleFight(file); sqlite(file, 'PRAGMA user_version = 0;'); } },
  { name: 'cut.skada', kind: 'damaged', make: (file) => {
    consoleFight(file);
    fs.truncateSync(file, fs.statSync(file).size / 2);
  } },
];

test('a file that is not a fight, an empty, a newer and a damaged one are refused, changing nothing', async () => {
  const fight = await skada.openFight({ seed: 3 });
  await play(fight, game(3, 4));
  const before = { bytes: fight.export(), status: fight.status({ json: true }), seed: fight.seed };
  for (const refused of kRefusedFiles) {
    const file = inFolder(refused.name);
    refused.make(file);
    const bytes = fs.readFileSync(file);
    // The console's own words for the file, from its error stream.
    const said = refused.text?.(file) ?? run([`--fight=${file}`]).stderr.toString('utf8');
    assert.match(said, new RegExp(`^skada: ${file} `));
    const isRefusal = (fault) => fault instanceof FightRefusal && fault.kind === refused.kind && fault.text === said;
    assert.throws(() => fight.import(bytes, { name: file }), isRefusal, refused.name);
    assert.deepEqual(fight.export(), before.bytes, refused.name);
    assert.equal(fight.status({ json: true }), before.status);
    assert.equal(fight.seed, before.seed);
    assert.equal(fight.name, 'strid.sqlite');
    if (refused.kind !== 'notAFight' || bytes.length !== 0) {
      await assert.rejects(skada.openFight({ file }), isRefusal, refused.name);
    }
    await assert.rejects(skada.openFight({ bytes, name: file }), isRefusal, refused.name);
    assert.deepEqual(fs.readFileSync(file), bytes, `${refused.name} is left as it was`);
  }
});

test('names, combatants and answers the fight does not take are refused by name', async () => {
  const fight = await skada.openFight({ seed: 9 });
  const refused = (text) => (fault) => fault instanceof FightRefusal && fault.kind === 'refused' && fault.text === text;
  assert.throws(() => fight.add({ name: '', strength: 1, toughness: 1 }), refused('Skriv ett namn.\n'));
  assert.throws(() => fight.add({ name: '123', strength: 1, toughness: 1 }),
    refused('Ett namn av bara siffror går inte: skriv ett nummer från listan eller ett namn.\n'));
  assert.throws(() => fight.add({ name: 'x'.repeat(65), strength: 1, toughness: 1 }),
    refused('Namnet är för långt: högst 64 byte.\n'));
  assert.throws(() => fight.add({ name: 'Li\u2066', strength: 1, toughness: 1 }),
    refused('Namnet får inte innehålla osynliga tecken.\n'));
  const { id } = fight.add({ name: 'Gudrun', strength: 1, toughness: 2 });
  assert.deepEqual(fight.add({ name: 'GUDRUN', strength: 5, toughness: 5 }),
    { ...fight.combatants()[0], existed: true });
  assert.equal(fight.combatants().length, 1);
  // Typed as A and a ring above it is kept with Å as one character, and the Ångström sign finds it.
  assert.equal(fight.add({ name: 'A\u030asa', strength: 1, toughness: 1 }).name, '\u00c5sa');
  assert.equal(fight.add({ name: '\u212bSA', strength: 1, toughness: 1 }).existed, true);
  fight.remove(fight.combatants()[1].id);
  assert.equal(fight.combatants().length, 1);
  assert.deepEqual(fight.lastHit(id), { hit: null, text: 'Gudrun har inga träffar att ångra.\n' });
  assert.throws(() => fight.state(id + 1), RangeError);
  const answers = { damageType: 2, location: 5, subArea: 3, armour: 2, damage: 10, aimPoints: 1, quickAttack: 1 };
  await assert.rejects(fight.strike(id, { ...answers, strength: 3 }), /'strength' is the fight's own/);
  await assert.rejects(fight.strike(id, { ...answers, damage: undefined }), /missing answer 'damage'/);
  assert.equal(fight.combatants()[0].hits, 0);
});
