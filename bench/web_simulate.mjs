// Simulated hits a second in the JavaScript module under Node against the native build, measured
// in one run: for each of a few hits (damage types, armour, own choices), each round the module
// and then the native --simulate of `hits` hits from the same seed, the module in its own chunks as
// a page gets them; each side's median over the rounds. Both sides' records must be the same bytes.
//   node bench/web_simulate.mjs build/web/package build/release/skada [hits [rounds]]
// Pin it to one CPU (taskset -c N) for figures to compare.
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [packageDir, native, hitsText = '1000000', roundsText = '5'] = process.argv.slice(2);
const hits = Number(hitsText);
const rounds = Number(roundsText);
const { loadSkada } = await import(pathToFileURL(path.resolve(packageDir, 'skada.mjs')));
const skada = await loadSkada();
// Each hit's answers in the order the console asks them (the native side types them so).
const kHits = {
  'cut 25': { damageType: 1, lethal: 1, location: 1, armour: 2, damage: 25, aimPoints: 1, quickAttack: 1,
              strength: 12, toughness: 10 },
  'crush 45, high': { damageType: 2, location: 2, armour: 2, damage: 45, aimPoints: 2,
                      quickAttack: 1, strength: 14, toughness: 12 },
  'stab dice, armour 4, low': { damageType: 3, location: 3, armour: 1, absorption: 4, damage: 0, diceCount: 6,
                                modifier: 3, aimPoints: 1, quickAttack: 2, strength: 10, toughness: 10 },
  'cut 90 lethal, chest': { damageType: 1, lethal: 2, location: 5, subArea: 14, armour: 2, damage: 90, aimPoints: 1,
                            quickAttack: 1, strength: 12, toughness: 10 },
};

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const rate = (time) => (hits / time / 1e6).toFixed(2);
for (const [name, answers] of Object.entries(kHits)) {
  const typed = Object.values(answers).map((value) => `${value}\n`).join('');
  const module = [];
  const nativeTimes = [];
  for (let round = 0; round < rounds; ++round) {
    let start = process.hrtime.bigint();
    const { recordText } = await skada.simulate(answers, { hits, seed: round });
    module.push(Number(process.hrtime.bigint() - start) / 1e9);
    start = process.hrtime.bigint();
    const run = spawnSync(native, ['--simulate', String(hits), '--seed', String(round), '--json'], { input: typed });
    nativeTimes.push(Number(process.hrtime.bigint() - start) / 1e9);
    if (run.status !== 0) throw new Error(`${native} exited ${run.status}`);
    if (run.stdout.toString() !== recordText) throw new Error(`${name}: the module's record differs from native`);
  }
  const [m, n] = [median(module), median(nativeTimes)];
  console.log(`${name}: module ${rate(m)} M hits/s, native ${rate(n)} M hits/s, ratio ${(n / m).toFixed(2)}`);
}
