// A bot on a fight's file beside the console: the package's `openFight({file})` under Node, driven
// one command at a time by tests/e2e/test_shared_file.py. Each line read is one JSON command;
// each line written is its JSON result. A refusal is `{refusal: {kind, text}}`; anything else
// that throws is `{error}`, which the test counts as a fault of the package.
//   node shared_fight_bot.mjs build/web/package
import readline from 'node:readline';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const packageDir = path.resolve(process.argv[2]);
const { loadSkada } = await import(pathToFileURL(path.join(packageDir, 'skada.mjs')));
const { FightRefusal } = await import(pathToFileURL(path.join(packageDir, 'fight.mjs')));
const skada = await loadSkada();

let fight = null;
const byName = (name) => fight.combatants().find((c) => c.name === name);

const commands = {
  async open({ file, seed }) {
    fight?.close();
    fight = null;
    fight = await skada.openFight({ file, seed });
    return { opened: true };
  },
  close() {
    fight?.close();
    fight = null;
    return { closed: true };
  },
  // A hit on the combatant of that name, added first where the fight has none of it.
  async hit({ name, strength, toughness, answers, ownDice }) {
    const c = byName(name) ?? fight.add({ name, strength, toughness });
    const options = ownDice ? { askRoll: ({ lowest }) => lowest } : {};
    const hit = await fight.strike(c.id, answers, options);
    return { hit: hit.hit, saved: hit.saved, name: c.name, typed: hit.record.answers.damage.typed,
      totalDamage: hit.record.totalDamage };
  },
  undo({ name }) {
    const c = byName(name);
    if (!c) return { none: true };
    const undone = fight.undo(c.id);
    return { hit: undone.hit, text: undone.text, name: c.name };
  },
  change({ name, strength, toughness }) {
    const c = byName(name);
    if (!c) return { none: true };
    return { text: fight.change(c.id, { strength, toughness }), name: c.name };
  },
  remove({ name }) {
    const c = byName(name);
    if (!c) return { none: true };
    return { text: fight.remove(c.id), name: c.name };
  },
};

const lines = readline.createInterface({ input: process.stdin });
for await (const line of lines) {
  const command = JSON.parse(line);
  let result;
  try {
    if (fight === null && command.op !== 'open' && command.op !== 'close') throw new Error('no fight open');
    result = await commands[command.op](command);
  } catch (fault) {
    result = fault instanceof FightRefusal ? { refusal: { kind: fault.kind, text: fault.text } }
      : { error: `${fault?.name}: ${fault?.message}` };
  }
  process.stdout.write(`${JSON.stringify(result)}\n`);
}
fight?.close();
