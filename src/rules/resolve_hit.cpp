/*
 * Takes one hit through a fixed order: sub-area, damage, wounds, knockback. The first two steps
 * only hand back values, while the later ones tell `report` as they go. The steps share one
 * `chance`, so changing their order would change which draws each of them gets. A stop ends the
 * hit early and is passed up as HitEnd::stopped.
 */
#include "rules/resolve_hit.hpp"

#include "rules/damage_types.hpp"
#include "rules/hit_location.hpp"
#include "rules/knockback.hpp"

namespace skada {

HitLocation locateHit(Chance& chance, const HitAnswers& answers) {
  const LocationAnswer& location = answers.location;
  if (!location.rolled) return {.subArea = location.subArea, .areaDraw = std::nullopt, .subAreaDraw = std::nullopt};
  return drawHitLocation(chance, answers.damageType, location.rollMode, location.typedArea);
}

DamageRoll rollDamage(Chance& chance, const DamageAnswer& damage) {
  if (damage.typed > 0) return {.damage = damage.typed, .diceSum = std::nullopt};
  const std::int64_t sum = chance.openDice(damage.diceCount, "skadan");
  // `typed` is 0 or below here and still counts: typed -3, dice 12 and modifier 2 give 11.
  return {.damage = damage.typed + sum + damage.modifier, .diceSum = sum};
}

namespace {

// A template, so that the Chance and DrawnChance overloads run the same steps, each with its own
// source type.
template <typename Source>
HitEnd resolveLocatedFrom(Source& chance, HitReport& report, const HitAnswers& answers, SubArea subArea,
                          const DamageRoll& damage) {
  const std::int64_t totalDamage = totalDamageOf(answers, damage);
  const std::int64_t reduced = reducedDamage(totalDamage, answers.absorption);
  const StruckHit struck{.subArea = subArea, .totalDamage = totalDamage, .reducedDamage = reduced};
  report.struck(struck);
  if (const DamageType* type = damageTypeNumbered(answers.damageType)) {
    // A stop among the wounds returns before the knockback is reported, though the struck hit
    // already has been.
    if (resolveWounds(chance, report, *type, struck, answers) == HitEnd::stopped) return HitEnd::stopped;
  }
  // Takes the total damage, not `reduced`, so absorption has no effect on the distance.
  report.knockedBack(knockback(totalDamage, answers.strength, answers.toughness));
  return HitEnd::done;
}

template <typename Source>
HitEnd resolveFrom(Source& chance, HitReport& report, const HitAnswers& answers) {
  const SubArea subArea = locateHit(chance, answers).subArea;
  // Checked before the damage is rolled, so a stopped hit asks for no dice and reports nothing.
  if (chance.stopped()) return HitEnd::stopped;
  const DamageRoll damage = rollDamage(chance, answers.damage);
  if (chance.stopped()) return HitEnd::stopped;
  return resolveLocatedFrom(chance, report, answers, subArea, damage);
}

}  // namespace

HitEnd resolveLocatedHit(Chance& chance, HitReport& report, const HitAnswers& answers, SubArea subArea,
                         const DamageRoll& damage) {
  return resolveLocatedFrom(chance, report, answers, subArea, damage);
}

HitEnd resolveHit(Chance& chance, HitReport& report, const HitAnswers& answers) {
  return resolveFrom(chance, report, answers);
}

HitEnd resolveHit(DrawnChance& chance, HitReport& report, const HitAnswers& answers) {
  return resolveFrom(chance, report, answers);
}

}  // namespace skada
