// The module under Node against the native build: the same answers and seed give the same bytes
// and the same record, own dice asked through the callback give the drawn hit, the odds of many
// hits are the native odds, and bad answers are refused by name.
//   SKADA_NATIVE=build/release/skada node module_test.mjs build/web/package
import assert from 'node:assert/strict';
import path from 'node:path';
import test from 'node:test';
import { pathToFileURL } from 'node:url';

import { native, picker, randomHit, runNative } from './native.mjs';
import { assertFitsSchema } from './schema.mjs';

const packageDir = path.resolve(process.argv[2]);
const { loadSkada } = await import(pathToFileURL(path.join(packageDir, 'skada.mjs')));
const skada = await loadSkada();
const bytes = (text) => Buffer.from(text, 'utf8');

test('a hit of random answers is the native one, as text and as record', () => {
  const pick = picker(18);
  for (let i = 0; i < 1000; ++i) {
    const { answers, typed } = randomHit(pick);
    const seed = pick.between(0, 4294967295);
    const hit = skada.resolveHit(answers, seed);
    const context = `answers ${JSON.stringify(answers)}, seed ${seed}`;
    assert.deepEqual(bytes(hit.transcript), runNative(['--seed', String(seed)], typed), context);
    const record = runNative(['--seed', String(seed), '--json'], typed);
    assert.deepEqual(bytes(hit.recordText), record, context);
    assert.deepEqual(hit.record, JSON.parse(record), context);
    assertFitsSchema(hit.record, context);
    // The report is the transcript from the first line after the questions.
    assert.ok(hit.transcript.endsWith(hit.report), context);
    assert.match(hit.report, /^Delområde : /, context);
    assert.match(hit.transcript.slice(0, -hit.report.length), /Försvararens tålighet: $/, context);
  }
});

// The rolls a drawn hit made, in the order they are asked: the location draws (0 is a ten), the
// damage dice, each wound roll with the dice its row rolled, and the severing check.
function rollsOf(record) {
  const rolls = [];
  const location = record.location;
  for (const draw of [location.areaDraw, location.subAreaDraw]) if (draw !== null) rolls.push(draw || 10);
  if (record.answers.damage.diceSum !== null && record.answers.damage.diceCount > 0) {
    rolls.push(record.answers.damage.diceSum);
  }
  for (const roll of record.wounds?.rolls ?? []) {
    rolls.push(roll.face);
    if (roll.teeth !== undefined) rolls.push(roll.teeth);
    if (roll.boneCheck && roll.boneCheck.dice > 0) rolls.push(roll.boneCheck.sum);
    if (roll.organ) rolls.push(roll.organ.draw || 10);
  }
  const severing = record.wounds?.severing;
  if (severing && severing.dice > 0) rolls.push(severing.sum);
  return rolls;
}

test("own dice answered with a drawn hit's rolls give that hit", async () => {
  const pick = picker(1818);
  for (let i = 0; i < 200; ++i) {
    const { answers } = randomHit(pick);
    const seed = pick.between(0, 4294967295);
    const drawn = skada.resolveHit(answers, seed);
    const rolls = rollsOf(drawn.record);
    const asked = [];
    const own = await skada.resolveHitWithOwnDice(answers, (roll) => {
      asked.push(roll);
      // Answered later, as a person would.
      return new Promise((resolve) => setTimeout(() => resolve(rolls[asked.length - 1]), 0));
    });
    const context = `answers ${JSON.stringify(answers)}, seed ${seed}`;
    assert.equal(asked.length, rolls.length, context);
    for (const roll of asked) {
      assert.match(roll.prompt, /^Slå (T\d+|OB\d+T6) för .+: $/, context);
      assert.equal(roll.prompt.slice(4, 4 + roll.dice.length), roll.dice, context);
    }
    // The own-dice report is the drawn one with each roll's prompt where it was asked.
    let report = own.report;
    for (const { prompt } of asked) report = report.replace(prompt, '');
    assert.equal(report, drawn.report, context);
    // As a terminal shows it, each roll stands after its prompt with the line break typed after it.
    let typed = own.typedTranscript;
    let untyped = '';
    for (const [n, { prompt }] of asked.entries()) {
      const at = typed.indexOf(`${prompt}${rolls[n]}\n`);
      assert.ok(at >= 0, `${context}: no "${prompt}${rolls[n]}"`);
      untyped += typed.slice(0, at + prompt.length);
      typed = typed.slice(at + prompt.length + `${rolls[n]}\n`.length);
    }
    assert.equal(untyped + typed, own.transcript, context);
    assert.ok(own.typedTranscript.endsWith(own.typedReport), context);
    assert.match(own.typedReport, /^Delområde : /, context);
    assert.deepEqual({ ...own.record, seed: drawn.record.seed, dice: drawn.record.dice }, drawn.record, context);
    assert.equal(own.record.seed, null, context);
    assertFitsSchema(own.record, context);
  }
});

// The answers split where the page splits them: up to the location, and the rest.
const kLocating = ['damageType', 'lethal', 'location', 'area', 'subArea'];
const split = (answers) => {
  const first = Object.fromEntries(Object.entries(answers).filter(([name]) => kLocating.includes(name)));
  const rest = Object.fromEntries(Object.entries(answers).filter(([name]) => !kLocating.includes(name)));
  return [first, rest];
};

test('a located blow goes on to the very hit a whole drawn hit is', async () => {
  const pick = picker(31);
  for (let i = 0; i < 300; ++i) {
    const { answers, typed } = randomHit(pick);
    const seed = pick.between(0, 4294967295);
    const [first, rest] = split(answers);
    const context = `answers ${JSON.stringify(answers)}, seed ${seed}`;
    const located = skada.locate(first, seed);
    const whole = skada.resolveHit(answers, seed);
    assert.deepEqual(located.subArea, whole.record.subArea, context);
    assert.deepEqual([located.areaDraw, located.subAreaDraw], [whole.record.location.areaDraw, whole.record.location.subAreaDraw], context);
    // The armour question the console asks names that sub-area.
    assert.ok(runNative(['--seed', String(seed)], typed).toString('utf8').includes(located.armourQuestion), context);
    assert.deepEqual(await skada.resolveLocated(located, rest), whole, context);
  }
});

test('own dice locate the blow with its rolls alone, and the rest asks the others', async () => {
  const pick = picker(3131);
  for (let i = 0; i < 100; ++i) {
    const { answers } = randomHit(pick);
    const seed = pick.between(0, 4294967295);
    const [first, rest] = split(answers);
    const drawn = skada.resolveHit(answers, seed);
    const rolls = rollsOf(drawn.record);
    const asked = [];
    const answer = (roll) => {
      asked.push(roll.prompt);
      return rolls[asked.length - 1];
    };
    const context = `answers ${JSON.stringify(answers)}, seed ${seed}`;
    const located = await skada.locateWithOwnDice(first, answer);
    const locationRolls = [drawn.record.location.areaDraw, drawn.record.location.subAreaDraw].filter((d) => d !== null);
    assert.equal(asked.length, locationRolls.length, context);
    assert.ok(asked.every((prompt) => /^Slå T10 för (träffområde|delområde): $/.test(prompt)), context);
    assert.deepEqual(located.subArea, drawn.record.subArea, context);
    const own = await skada.resolveLocated(located, rest, answer);
    assert.equal(asked.length, rolls.length, context);
    // The location's prompts and rolls stand in the transcript where the console asks them.
    let n = 0;
    assert.deepEqual(own, await skada.resolveHitWithOwnDice(answers, () => rolls[n++]), context);
    assert.deepEqual({ ...own.record, seed: drawn.record.seed, dice: drawn.record.dice }, drawn.record, context);
  }
});

test('a hit waiting for its rolls lets other calls through, and the next waits its turn', async () => {
  const answers = { damageType: 1, lethal: 2, location: 1, armour: 2, damage: 40, aimPoints: 1, quickAttack: 1, strength: 8, toughness: 8 };
  const drawn = skada.resolveHit(answers, 12345);
  const rolls = rollsOf(drawn.record);
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  const first = skada.resolveHitWithOwnDice(answers, async ({ prompt }) => {
    await held;
    return rolls[first.asked++];
  });
  first.asked = 0;
  const second = skada.resolveHitWithOwnDice(answers, () => rolls[second.asked++]);
  second.asked = 0;
  await new Promise((resolve) => setTimeout(resolve, 10));
  // While the first waits for a roll and the second for its turn, the rest of the module answers.
  assert.deepEqual(skada.resolveHit(answers, 12345), drawn);
  assert.equal(skada.share(1, 3), '33,3 %');
  assert.equal(second.asked, 0);
  release();
  const [one, two] = await Promise.all([first, second]);
  assert.deepEqual(one, two);
  assert.deepEqual({ ...one.record, seed: drawn.record.seed, dice: drawn.record.dice }, drawn.record);
});

test('a roll callback that fails rejects its hit with its fault, and the next hit is whole', async () => {
  const answers = { damageType: 2, location: 1, armour: 2, damage: 5, aimPoints: 1, quickAttack: 1, strength: 3, toughness: 3 };
  await assert.rejects(skada.resolveHitWithOwnDice(answers, () => { throw new Error('the table fell over'); }), /the table fell over/);
  await assert.rejects(skada.locateWithOwnDice({ damageType: 2, location: 1 }, async () => Promise.reject(new Error('no dice'))), /no dice/);
  const drawn = skada.resolveHit(answers, 99);
  const rolls = rollsOf(drawn.record);
  let n = 0;
  const own = await skada.resolveHitWithOwnDice(answers, () => rolls[n++]);
  assert.equal(own.report.replace(/Slå [^\n]*?: /g, ''), drawn.report);
});

test('the questions the answers ask, in the order the console asks them', () => {
  const tail = ['damage', 'aimPoints', 'quickAttack', 'strength', 'toughness'];
  const cases = [
    [{ damageType: 1, lethal: 2, location: 1, armour: 2, damage: 5, aimPoints: 1, quickAttack: 1, strength: 1, toughness: 1 },
      ['damageType', 'lethal', 'location', 'armour', ...tail]],
    [{ damageType: 2, location: 4, area: 3, armour: 1, absorption: 2, damage: 0, diceCount: 3, modifier: 1, aimPoints: 2, quickAttack: 2, strength: 1, toughness: 1 },
      ['damageType', 'location', 'area', 'armour', 'absorption', 'damage', 'diceCount', 'modifier', 'aimPoints', 'quickAttack', 'strength', 'toughness']],
    [{ damageType: 3, location: 5, subArea: 15, armour: 4, damage: -1, diceCount: 1, modifier: 0, aimPoints: 1, quickAttack: 1, strength: 1, toughness: 1 },
      ['damageType', 'location', 'subArea', 'armour', 'damage', 'diceCount', 'modifier', 'aimPoints', 'quickAttack', 'strength', 'toughness']],
    // A damage type the menu does not know asks no lethal attack; a location beyond the menu is the sub-area itself.
    [{ damageType: 7, location: 12, armour: 2, damage: 9, aimPoints: 1, quickAttack: 1, strength: 1, toughness: 1 },
      ['damageType', 'location', 'armour', ...tail]],
  ];
  for (const [answers, asked] of cases) assert.deepEqual(skada.questionsFor(answers), asked, JSON.stringify(answers));
  assert.throws(() => skada.questionsFor({ damageType: 1, location: 1 }), /missing answer 'lethal'/);
  assert.throws(() => skada.locate({ damageType: 2, location: 1, armour: 2 }, 1), /unknown answer 'armour'/);
});

test("the rules the package hands out are the console's", () => {
  const { rules } = skada;
  // Every menu as the console prints it, each line in its place.
  const typed = '1\n2\n4\n3\n1\n2\n30\n2\n1\n8\n8\n';
  const transcript = runNative(['--seed', '5'], typed).toString('utf8');
  for (const name of ['damageType', 'lethal', 'location', 'area', 'armour', 'aimPoints', 'quickAttack']) {
    assert.ok(transcript.includes(rules.menus[name].join('')), name);
  }
  assert.deepEqual(rules.menus.armour, ['1: Ja\n', '2: Nej\n']);
  assert.deepEqual(rules.subAreas[14], { number: 15, name: 'Mage', bodyArea: 5 });
  assert.deepEqual(rules.subAreas.map((s) => s.number), Array.from({ length: 26 }, (_, i) => i + 1));
  assert.deepEqual(rules.bodyAreas.map((a) => a.name), ['Huvud', 'Vänster arm', 'Höger arm', 'Bröstkorg', 'Buk', 'Vänster ben', 'Höger ben']);
  // A hit that throws the defender and one that pushes him, in the report's words.
  const thrown = skada.resolveHit({ damageType: 2, location: 1, armour: 2, damage: 30, aimPoints: 1, quickAttack: 1, strength: 1, toughness: 1 }, 1);
  assert.equal(thrown.record.knockback.kind, 'thrown');
  assert.ok(thrown.report.includes(`${rules.knockedBackWho} ${rules.knockback.thrown} ${thrown.record.knockback.metres}m.`));
  const pushed = skada.resolveHit({ damageType: 2, location: 1, armour: 2, damage: 22, aimPoints: 1, quickAttack: 1, strength: 12, toughness: 10 }, 7);
  assert.equal(pushed.record.knockback.kind, 'pushed');
  assert.ok(pushed.report.includes(`${rules.knockedBackWho} ${rules.knockback.pushed} ${pushed.record.knockback.metres}m.`));
  assert.deepEqual([rules.lowestAnswer, rules.highestAnswer, rules.highestSeed, rules.mostSimulatedHits],
    [-2147483648, 2147483647, 4294967295, 100000000]);
  assert.equal(rules.armourQuestion, 'Finns det någon rustning på området? Det slumpas för varje träff.\n');
});

test('own dice refuse a roll outside its die', async () => {
  const answers = { damageType: 2, location: 1, armour: 2, damage: 5, aimPoints: 1, quickAttack: 1, strength: 3, toughness: 3 };
  await assert.rejects(skada.resolveHitWithOwnDice(answers, () => 11), /from 1 to 10, not 11/);
  await assert.rejects(skada.resolveHitWithOwnDice(answers, () => '3'), /not "3"/);
});

const kOddsCases = [
  { damageType: 1, lethal: 2, location: 1, armour: 1, absorption: 2, damage: 0, diceCount: 6, modifier: 1, aimPoints: 1, quickAttack: 1, strength: 12, toughness: 10 },
  { damageType: 2, location: 4, area: 5, armour: 2, damage: 30, aimPoints: 2, quickAttack: 2, strength: 8, toughness: 8 },
  { damageType: 3, location: 3, armour: 2, damage: 25, aimPoints: 1, quickAttack: 1, strength: 10, toughness: 10 },
];

test('the odds of 100000 hits are the native ones', async () => {
  for (const [i, answers] of kOddsCases.entries()) {
    const seed = 1000 + i;
    const typed = Object.values(answers).map((value) => `${value}\n`).join('');
    const odds = await skada.simulate(answers, { hits: 100000, seed });
    assert.equal(odds.stopped, false);
    assert.deepEqual(bytes(odds.recordText), runNative(['--simulate', '100000', '--seed', String(seed), '--json'], typed));
    assertFitsSchema(odds.record, `odds of ${JSON.stringify(answers)}`);
  }
});

// The summary of the console, from its first line on.
const summaryOf = (stdout) => {
  const text = stdout.toString('utf8');
  return text.slice(text.indexOf('Utfall av '));
};

test("the odds' summary is the console's, and it rounds each share as the console does", async () => {
  for (const [i, answers] of kOddsCases.entries()) {
    const typed = Object.values(answers).map((value) => `${value}\n`).join('');
    const odds = await skada.simulate(answers, { hits: 20000, seed: 77 + i });
    assert.equal(odds.summary, summaryOf(runNative(['--simulate', '20000', '--seed', String(77 + i)], typed)));
  }
  // 585 and 315 of 10000 hits are 5.85 % and 3.15 %, exact halves a binary fraction rounds down.
  const cut = { damageType: 1, lethal: 2, location: 2, armour: 2, damage: 0, diceCount: 7, modifier: 6, aimPoints: 1, quickAttack: 1, strength: 17, toughness: 20 };
  const { summary } = await skada.simulate(cut, { hits: 10000, seed: 1135289596 });
  assert.match(summary, /\n {4}5,9 % {2}Öra: Hör -1\.\n/);
  assert.match(summary, /\n {4}3,2 % {2}Näsan: Per -1\.\n/);
});

test('a share is rounded half up from whole numbers', () => {
  const cases = [
    [585, 10000, '5,9 %'], [315, 10000, '3,2 %'], [1, 2000, '0,1 %'], [1, 16, '6,3 %'], [3, 16, '18,8 %'],
    [5, 16, '31,3 %'], [1, 32, '3,1 %'], [0, 7, '0,0 %'], [1, 3, '33,3 %'], [2, 3, '66,7 %'], [7, 7, '100,0 %'],
    [4503599627370495, 9007199254740990, '50,0 %'], [1, 9007199254740991, '0,0 %'],
  ];
  for (const [part, whole, shown] of cases) assert.equal(skada.share(part, whole), shown, `${part} of ${whole}`);
  for (const [part, whole] of [[-1, 5], [6, 5], [1, 0], [0.5, 2], [1, 2 ** 53]]) {
    assert.throws(() => skada.share(part, whole), /a share needs/, `${part} of ${whole}`);
  }
});

test('the next seed of a hit draws the next hit as the console draws it in a row', async () => {
  const pick = picker(2929);
  for (let i = 0; i < 100; ++i) {
    const { answers } = randomHit(pick);
    const seed = pick.between(0, 4294967295);
    const first = skada.resolveHit(answers, seed);
    assert.ok(Number.isInteger(first.nextSeed) && first.nextSeed >= 0 && first.nextSeed <= 4294967295);
    const second = skada.resolveHit(answers, first.nextSeed);
    // Two hits simulated from the seed are these two: the simulation draws each from where the last left off.
    const { record } = await skada.simulate(answers, { hits: 2, seed });
    const context = `answers ${JSON.stringify(answers)}, seed ${seed}`;
    const tallies = [first, second].map((hit) => hit.record.wounds?.tally).filter(Boolean);
    const counted = (values) => [...new Set(values)].sort((a, b) => a - b).map((v) => [v, values.filter((w) => w === v).length]);
    if (record.tallies) {
      for (const key of ['trauma', 'pain', 'bleedRate']) {
        assert.deepEqual(record.tallies[key].distribution.map(([v, n]) => [Number(v), n]),
          counted(tallies.map((tally) => Number(tally[key]))), `${context}: ${key}`);
      }
    }
    if (record.subAreas) {
      const struck = [first, second].map((hit) => hit.record.subArea.number);
      assert.deepEqual(record.subAreas.map((row) => [row.subArea.number, row.hits]), counted(struck), context);
    }
  }
});

test('the odds show their progress and stop when asked', async () => {
  const stop = new AbortController();
  const seen = [];
  const odds = await skada.simulate(kOddsCases[0], {
    hits: 100000, seed: 5, chunk: 1000, signal: stop.signal,
    onProgress: (done, hits) => {
      seen.push([done, hits]);
      if (done === 3000) stop.abort();
    },
  });
  assert.deepEqual(seen, [[1000, 100000], [2000, 100000], [3000, 100000]]);
  assert.equal(odds.stopped, true);
  assert.equal(odds.hits, 3000);
  assert.equal(odds.record.hits, 3000);
  // The hits done are the first hits of the seed.
  const typed = Object.values(kOddsCases[0]).map((value) => `${value}\n`).join('');
  assert.deepEqual(bytes(odds.recordText), runNative(['--simulate', '3000', '--seed', '5', '--json'], typed));
  const before = await skada.simulate(kOddsCases[0], { hits: 10, seed: 5, signal: AbortSignal.abort() });
  assert.deepEqual(before, { hits: 0, stopped: true, recordText: null, record: null, summary: null });
});

test('bad answers are refused by name', async () => {
  const good = { damageType: 1, lethal: 1, location: 5, subArea: 3, armour: 1, absorption: 2, damage: 0, diceCount: 3, modifier: 1, aimPoints: 1, quickAttack: 1, strength: 12, toughness: 10 };
  const without = (name) => Object.fromEntries(Object.entries(good).filter(([key]) => key !== name));
  const cases = [
    [without('toughness'), /missing answer 'toughness'/],
    [without('subArea'), /missing answer 'subArea'/],
    [without('lethal'), /missing answer 'lethal'/],
    [without('absorption'), /missing answer 'absorption'/],
    [without('modifier'), /missing answer 'modifier'/],
    [{ ...good, strength: '12' }, /answer 'strength' must be a whole number, not "12"/],
    [{ ...good, damage: 2.5 }, /answer 'damage' must be a whole number, not 2.5/],
    [{ ...good, toughness: null }, /answer 'toughness' must be a whole number, not null/],
    [{ ...good, absorption: 2147483648 }, /answer 'absorption' is 2147483648, outside -2147483648 to 2147483647/],
    [{ ...good, modifier: -2147483649 }, /answer 'modifier' is -2147483649/],
    [{ ...good, strenght: 3 }, /unknown answer 'strenght'/],
    [null, /the answers must be an object/],
  ];
  for (const [answers, message] of cases) {
    assert.throws(() => skada.resolveHit(answers, 1), message);
    await assert.rejects(skada.simulate(answers, { hits: 1, seed: 1 }), message);
  }
  for (const seed of [-1, 4294967296, 1.5, '7', undefined]) assert.throws(() => skada.resolveHit(good, seed), /the seed must be/);
  for (const hits of [0, 100000001, 2.5]) await assert.rejects(skada.simulate(good, { hits, seed: 1 }), /hits must be/);
  // The edges of the range are answers like any other.
  assert.doesNotThrow(() => skada.resolveHit({ ...good, modifier: -2147483648, strength: 2147483647 }, 4294967295));
});

if (!native) throw new Error('SKADA_NATIVE names no native build to compare with');
