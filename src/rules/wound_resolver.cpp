/*
 * Hands the wound stage on to hit_steps::resolveWoundsTo, through two overloads that differ only
 * in the static type of the chance source they pass along.
 */
#include "rules/wound_resolver.hpp"

#include "rules/hit_steps.hpp"

namespace skada {

HitEnd resolveWounds(Chance& chance, HitReport& report, const DamageType& type, const StruckHit& struck,
                     const HitAnswers& answers) {
  return hit_steps::resolveWoundsTo(chance, report, type, struck, answers);
}

HitEnd resolveWounds(DrawnChance& chance, HitReport& report, const DamageType& type, const StruckHit& struck,
                     const HitAnswers& answers) {
  return hit_steps::resolveWoundsTo(chance, report, type, struck, answers);
}

}  // namespace skada
