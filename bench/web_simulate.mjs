// Simulated hits a second in the JavaScript module under Node against the native build, measured
// in one run: a cut to a normally rolled location at damage 25, as the native benchmark's
// simulatedCut, each side the best of a few runs of `hits` hits.
//   node bench/web_simulate.mjs build/web/package build/release/skada [hits]
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [packageDir, native, hitsText = '2000000'] = process.argv.slice(2);
const hits = Number(hitsText);
const { loadSkada } = await import(pathToFileURL(path.resolve(packageDir, 'skada.mjs')));
const skada = await loadSkada();
const answers = { damageType: 1, lethal: 1, location: 1, armour: 2, damage: 25, aimPoints: 1, quickAttack: 1,
                  strength: 12, toughness: 10 };
const typed = Object.values(answers).map((value) => `${value}\n`).join('');

const seconds = (run) => {
  const start = process.hrtime.bigint();
  run();
  return Number(process.hrtime.bigint() - start) / 1e9;
};
let module = Infinity;
let nativeBest = Infinity;
for (let round = 0; round < 3; ++round) {
  const start = process.hrtime.bigint();
  await skada.simulate(answers, { hits, seed: round, chunk: hits });
  module = Math.min(module, Number(process.hrtime.bigint() - start) / 1e9);
  nativeBest = Math.min(nativeBest, seconds(() => {
    const run = spawnSync(native, ['--simulate', String(hits), '--seed', String(round), '--json'], { input: typed });
    if (run.status !== 0) throw new Error(`${native} exited ${run.status}`);
  }));
}
const rate = (time) => (hits / time / 1e6).toFixed(2);
console.log(`module ${rate(module)} M hits/s, native ${rate(nativeBest)} M hits/s, ratio ${(nativeBest / module).toFixed(2)}`);
