// The native build of the same seed and typed answers, for the module to be compared with.
import { spawnSync } from 'node:child_process';

export const native = process.env.SKADA_NATIVE;

// Standard output of the native program as text, with its exit status checked.
export function runNative(args, typed) {
  const run = spawnSync(native, args, { input: typed, maxBuffer: 1 << 30 });
  if (run.status !== 0) throw new Error(`${native} ${args.join(' ')} exited ${run.status}: ${run.stderr}`);
  return run.stdout;
}

// A small seeded generator (mulberry32), so a failing dialogue can be found again.
export function picker(seed) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const between = (low, high) => low + Math.floor(next() * (high - low + 1));
  return { next, between, choice: (values) => values[between(0, values.length - 1)] };
}

// A random hit of any damage type, location answer and menu choice: the answers as an object and
// as the lines a game master would type for them.
export function randomHit(pick) {
  const answers = {};
  const typed = [];
  const answer = (name, value) => {
    answers[name] = value;
    typed.push(String(value));
  };
  answer('damageType', pick.choice([1, 2, 3, 4, 0]));
  if (answers.damageType === 1) answer('lethal', pick.choice([1, 2]));
  answer('location', pick.choice([1, 2, 3, 4, 5, 6, 0, 27]));
  if (answers.location === 4) answer('area', pick.between(0, 8));
  if (answers.location === 5) answer('subArea', pick.between(0, 27));
  answer('armour', pick.choice([1, 2, 3]));
  if (answers.armour === 1) answer('absorption', pick.between(-2, 12));
  answer('damage', pick.choice([0, -2, pick.between(1, 150)]));
  if (answers.damage <= 0) {
    answer('diceCount', pick.between(0, 9));
    answer('modifier', pick.between(-3, 5));
  }
  answer('aimPoints', pick.choice([1, 2, 3, 0]));
  answer('quickAttack', pick.choice([1, 2]));
  answer('strength', pick.between(-2, 25));
  answer('toughness', pick.between(0, 25));
  return { answers, typed: typed.map((line) => `${line}\n`).join('') };
}
