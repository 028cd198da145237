// Calls the declarations must refuse in strict mode, each with the compiler's error named after it.
import { loadSkada } from 'skada';
import { FightRefusal } from 'skada/fight';

const skada = await loadSkada();
const answers = { damageType: 2, location: 1, armour: 2, damage: 12, aimPoints: 1, quickAttack: 1, strength: 12,
                  toughness: 10 };
skada.resolveHit(answers, '7'); // error TS2345
skada.resolveHit({ ...answers, toughnes: 10 }, 7); // error TS2561
skada.resolveHit({ damageType: 2, location: 1 }, 7); // error TS2345
const hit = skada.resolveHit(answers, 7);
hit.record.wounds.tally; // error TS18047
skada.locate({ damageType: 2, location: 1, damage: 12 }, 7); // error TS2353
const fight = await skada.openFight({ seed: 1 });
await fight.strike(1, { damageType: 2, location: 1, damage: 9, aimPoints: 1, quickAttack: 1, strength: 12 }); // error TS2353
fight.add({ name: 'Gudrun', strength: 12 }); // error TS2345
const refusal: FightRefusal = new FightRefusal('lost', 'text'); // error TS2345
console.log(refusal);
