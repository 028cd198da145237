/*
 * Only a rolled location or a typed damage of 0 or below calls on `chance`.
 */
#include "consultation/hit_answers.hpp"

#include "location/hit_location.hpp"

namespace skada {

SubArea locateHit(Chance& chance, const HitAnswers& answers) {
  const LocationAnswer& location = answers.location;
  if (!location.rolled) return location.subArea;
  return drawHitLocation(chance, answers.damageType, location.rollMode, location.typedArea);
}

std::int64_t rollDamage(Chance& chance, const DamageAnswer& damage) {
  if (damage.typed > 0) return damage.typed;
  // The typed value still counts: -2 with dice 9 and modifier 3 gives 10.
  return damage.typed + chance.openDice(damage.diceCount, "skadan") + damage.modifier;
}

}  // namespace skada
