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
  return {.damage = damage.typed + sum + damage.modifier, .diceSum = sum};
}

namespace {

template <typename Source>
HitEnd resolveStruckFrom(Source& chance, HitReport& report, const HitAnswers& answers, SubArea subArea,
                         std::int64_t totalDamage) {
  const std::int64_t reduced = reducedDamage(totalDamage, answers.absorption);
  report.struck({.subArea = subArea, .totalDamage = totalDamage, .reducedDamage = reduced});
  if (const DamageType* type = damageTypeNumbered(answers.damageType)) {
    const WoundedHit wounded{.subArea = subArea,
                             .reducedDamage = reduced,
                             .woundDie = answers.woundDie,
                             .strength = answers.strength,
                             .lethalChoice = answers.lethalChoice};
    if (resolveWounds(chance, report, *type, wounded) == HitEnd::stopped) return HitEnd::stopped;
  }
  report.knockedBack(knockback(totalDamage, answers.strength, answers.toughness));
  return HitEnd::done;
}

template <typename Source>
HitEnd resolveFrom(Source& chance, HitReport& report, const HitAnswers& answers) {
  const SubArea subArea = locateHit(chance, answers).subArea;
  if (chance.stopped()) return HitEnd::stopped;
  const std::int64_t totalDamage =
      afterQuickAttack(rollDamage(chance, answers.damage).damage, answers.quickAttackChoice);
  if (chance.stopped()) return HitEnd::stopped;
  return resolveStruckFrom(chance, report, answers, subArea, totalDamage);
}

}  // namespace

HitEnd resolveStruckHit(Chance& chance, HitReport& report, const HitAnswers& answers, SubArea subArea,
                        std::int64_t totalDamage) {
  return resolveStruckFrom(chance, report, answers, subArea, totalDamage);
}

HitEnd resolveHit(Chance& chance, HitReport& report, const HitAnswers& answers) {
  return resolveFrom(chance, report, answers);
}

HitEnd resolveHit(DrawnChance& chance, HitReport& report, const HitAnswers& answers) {
  return resolveFrom(chance, report, answers);
}

}  // namespace skada
