// What a bot pays for a hit: the bytes of the files Node reads to import the package and resolve
// one hit (its modules, as the loader's hooks see them load, and every file read through fs),
// within 250 KiB and none of the fight's; the fight's module read only at the first openFight.
// The read-me's figures of both are the build's.
//   node one_hit_load_test.mjs build/web/package README.md
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import { pathToFileURL } from 'node:url';

const packageDir = path.resolve(process.argv[2]);
const readMe = fs.readFileSync(process.argv[3], 'utf8');
const kMostBytes = 250 * 1024;

// A Node of its own: the files read until each mark, in order, as JSON on its output.
const kHooks = `
let port;
const loaded = [];
export function initialize(data) { port = data.port; }
export async function load(url, context, next) {
  if (url.startsWith('data:text/javascript,/*mark*/')) port.postMessage({ loaded: loaded.splice(0) });
  else if (url.startsWith('file:')) loaded.push(url);
  return next(url, context);
}`;
const kBot = `
import { register, syncBuiltinESMExports } from 'node:module';
import fs from 'node:fs';
import { MessageChannel } from 'node:worker_threads';
import { fileURLToPath } from 'node:url';
const { port1, port2 } = new MessageChannel();
register('data:text/javascript,' + encodeURIComponent(${JSON.stringify(kHooks)}), { data: { port: port2 }, transferList: [port2] });
const read = [];
const { readFile } = fs.promises;
fs.promises.readFile = (file, ...rest) => { read.push(String(file instanceof URL ? fileURLToPath(file) : file)); return readFile(file, ...rest); };
const { readFileSync } = fs;
fs.readFileSync = (file, ...rest) => { read.push(String(file instanceof URL ? fileURLToPath(file) : file)); return readFileSync(file, ...rest); };
syncBuiltinESMExports();
// The files loaded as modules up to a mark (the hooks answer in order), and those read.
let marks = 0;
async function filesUntilMark() {
  const answered = new Promise((resolve) => port1.once('message', resolve));
  await import('data:text/javascript,/*mark*/' + ++marks);
  const { loaded } = await answered;
  return [...loaded.map((url) => fileURLToPath(url)), ...read.splice(0)];
}
const steps = {};
const { loadSkada } = await import(process.argv[1]);
const skada = await loadSkada();
skada.resolveHit({ damageType: 2, location: 5, subArea: 15, armour: 2, damage: 12, aimPoints: 1, quickAttack: 1,
                   strength: 12, toughness: 10 }, 7);
steps.hit = await filesUntilMark();
const fight = await skada.openFight({ seed: 7 });
fight.add({ name: 'Ulf', strength: 12, toughness: 10 });
steps.fight = await filesUntilMark();
port1.close();
process.stdout.write(JSON.stringify(steps));
`;

function filesRead() {
  const run = spawnSync(process.execPath, ['--no-warnings', '--input-type=module', '-e', kBot,
    pathToFileURL(path.join(packageDir, 'skada.mjs')).href], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(run.stdout);
}
const bytesOf = (files) => [...new Set(files)].reduce((sum, file) => sum + fs.statSync(file).size, 0);
const kib = (bytes) => Math.round(bytes / 1024);
const inPackage = (files) => [...new Set(files)].map((file) => path.relative(packageDir, file)).sort();

const steps = filesRead();

test('a hit reads the one-hit module and its loader alone, within 250 KiB', () => {
  const files = inPackage(steps.hit);
  // The measure sees the WebAssembly read through fs as well as the modules Node loads.
  assert.ok(files.includes('skada-core.wasm') && files.includes('skada-core.mjs') && files.includes('skada.mjs'),
    files.join(', '));
  for (const file of files) assert.doesNotMatch(file, /fight/, `a hit read ${file}`);
  const bytes = bytesOf(steps.hit);
  console.log(`a hit: ${files.join(', ')}: ${bytes} bytes, ${kib(bytes)} KiB`);
  assert.ok(bytes <= kMostBytes, `a hit reads ${bytes} bytes, more than ${kMostBytes}`);
});

test('the fight\'s module is read at the first openFight', () => {
  assert.deepEqual(inPackage(steps.fight), ['fight.mjs', 'skada-fight.mjs', 'skada-fight.wasm']);
});

// The read-me's figures, to the KiB, within a twentieth of what the build reads: a change that
// moves them further changes the read-me.
test('the read-me gives the sizes of the build', () => {
  const said = /The one-hit module and its loader, as Node reads them for a hit, are (\d+) KiB.*?`skada-fight\.wasm` (\d+) KiB/
    .exec(readMe.replace(/\s+/g, ' '));
  assert.ok(said, 'the read-me names the one-hit load and the fight\'s module in KiB');
  const near = (figure, bytes, what) =>
    assert.ok(Math.abs(Number(figure) * 1024 - bytes) <= bytes / 20, `${what}: the read-me says ${figure} KiB, the build ${kib(bytes)} KiB`);
  near(said[1], bytesOf(steps.hit), 'the one-hit load');
  near(said[2], fs.statSync(path.join(packageDir, 'skada-fight.wasm')).size, 'skada-fight.wasm');
});

