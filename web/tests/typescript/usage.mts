// A bot's use of the package as README.md shows it, which the declarations must take in strict mode.
import { loadSkada, type Answers, type Located } from 'skada';
import { FightRefusal, type Combatant } from 'skada/fight';

const skada = await loadSkada();
const answers: Answers = { damageType: 2, location: 5, subArea: 15, armour: 2, damage: 12, aimPoints: 1,
                           quickAttack: 1, strength: 12, toughness: 10 };
const hit = skada.resolveHit(answers, 7);
const report: string = hit.report;
const trauma = hit.record.wounds?.tally.trauma;
const next: number = hit.nextSeed;
const asked: string[] = skada.questionsFor(answers);

const own = await skada.resolveHitWithOwnDice(answers, ({ lowest }) => Promise.resolve(lowest));
const typed: string = own.typedReport;

const spot = skada.locate({ damageType: 1, lethal: 2, location: 1 }, 3);
const rest = await skada.resolveLocated(spot, { armour: 1, absorption: 2, damage: 0, diceCount: 3, modifier: 1,
                                               aimPoints: 2, quickAttack: 1, strength: 10, toughness: 9 });
const spotted = await skada.locateWithOwnDice({ damageType: 3, location: 4, area: 2 }, () => 5);
const ownRest = await skada.resolveLocated(spotted, { armour: 2, damage: 8, aimPoints: 1, quickAttack: 2, strength: 10,
                                                     toughness: 9 }, () => 1);
// Drawn or own dice, as a page decides it at the first step.
const either: Located = Math.random() < 0.5 ? spot : spotted;
const eitherRest = await skada.resolveLocated(either, { armour: 2, damage: 8, aimPoints: 1, quickAttack: 2, strength: 10,
                                                       toughness: 9 }, () => 1);

const stop = new AbortController();
const odds = await skada.simulate(answers, { hits: 1000, seed: 1, signal: stop.signal, onProgress: (done, hits) => done / hits });
const mean: string | undefined = odds.record?.tallies?.pain.mean;
const percent: string = skada.share(585, 10000);
const knockedBack: string = skada.rules.knockback.thrown;

const fight = await skada.openFight({ seed: 4, name: 'strid.skada' });
const gudrun: Combatant & { existed: boolean } = fight.add({ name: 'Gudrun', strength: 12, toughness: 10,
                                                             armour: [3, null, null, null, null, null, null] });
const located = fight.locate(gudrun.id, { damageType: 2, location: 1 });
const stillAsked = fight.questionsFor(gudrun.id, { damageType: 2, location: 1, armour: 2, damage: 9, aimPoints: 1,
                                                   quickAttack: 1 }, located);
const struck = await fight.strike(gudrun.id, { armour: 2, damage: 9, aimPoints: 1, quickAttack: 1 }, { located });
const saved: string = struck.saved;
const inOneStep = await fight.strike(gudrun.id, { damageType: 1, lethal: 1, location: 2, damage: 5, aimPoints: 1,
                                                  quickAttack: 1 }, { askRoll: () => 1 });
const last = fight.lastHit(gudrun.id);
if (last.hit !== null) fight.undo(gudrun.id, last.hit);
const changed: string = fight.change(gudrun.id, { strength: 13 });
const state: string = fight.state(gudrun.id).text;
const status: string = fight.status({ json: true });
const bytes: Uint8Array = fight.export();
try {
  fight.import(new Uint8Array(8), { name: 'trasig.skada' });
} catch (fault) {
  if (fault instanceof FightRefusal) {
    const why: 'damaged' | 'notAFight' | string = fault.kind;
    const words: string = fault.text;
    console.log(why, words);
  }
}
fight.close();

console.log(report, trauma, next, asked, typed, rest.report, ownRest.typedTranscript, eitherRest.record.dice, mean, percent, knockedBack,
            stillAsked, saved, inOneStep.hit, changed, state, status, bytes.length);
