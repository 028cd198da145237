/*
 * Forwards each step of a hit to its counterpart in hit_steps and keeps no state between calls.
 */
#include "rules/resolve_hit.hpp"

#include "rules/hit_steps.hpp"

namespace skada {

HitLocation locateHit(Chance& chance, const HitAnswers& answers) { return hit_steps::locateFrom(chance, answers); }

DamageRoll rollDamage(Chance& chance, const DamageAnswer& damage) { return hit_steps::rollDamageFrom(chance, damage); }

HitEnd resolveLocatedHit(Chance& chance, HitReport& report, const HitAnswers& answers, SubArea subArea,
                         const DamageRoll& damage) {
  return hit_steps::resolveLocatedFrom(chance, report, answers, subArea, damage);
}

HitEnd resolveHit(Chance& chance, HitReport& report, const HitAnswers& answers) {
  return hit_steps::resolveFrom(chance, report, answers);
}

// Overload resolution goes by the static type of `chance`: an argument seen as a plain Chance
// takes the overload above, even though both bodies read the same.
HitEnd resolveHit(DrawnChance& chance, HitReport& report, const HitAnswers& answers) {
  return hit_steps::resolveFrom(chance, report, answers);
}

}  // namespace skada
