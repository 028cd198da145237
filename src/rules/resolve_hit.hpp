// The steps of one hit from its answers: located, its damage rolled, then the rest of it resolved,
// with the chance elements they call for. A single consultation takes the first two steps at the
// moment the answers are given, a simulation takes all of them afresh for every hit; both in the
// game's draw order and through the same functions.
#pragma once

#include <cstdint>
#include <optional>

#include "rules/chance.hpp"
#include "rules/drawn_chance.hpp"
#include "rules/hit_answers.hpp"
#include "rules/hit_location.hpp"
#include "rules/hit_report.hpp"
#include "rules/wound_resolver.hpp"

namespace skada {

// The struck sub-area: rolled, with the draws it took, or as answered, with none.
HitLocation locateHit(Chance& chance, const HitAnswers& answers);

// The damage as typed, or, at 0 or below, with the sum of the open-ended dice and the modifier
// added; the sum only where the dice were rolled.
struct DamageRoll {
  std::int64_t damage = 0;
  std::optional<std::int64_t> diceSum;
};
DamageRoll rollDamage(Chance& chance, const DamageAnswer& damage);

// A hit located and its damage rolled: what the rest of it continues from.
struct LocatedHit {
  HitAnswers answers;
  HitLocation location;
  DamageRoll damage;
};

// The total damage of a located hit: its roll, halved on a quick attack.
constexpr std::int64_t totalDamageOf(const HitAnswers& answers, const DamageRoll& damage) {
  return afterQuickAttack(damage.damage, answers.quickAttackChoice);
}

// The rest of a hit once it is located and its damage rolled: the struck sub-area and the damage,
// the wound stage of its damage type (none for a type the menu does not know) and the knockback,
// each told to `report` as it happens.
HitEnd resolveLocatedHit(Chance& chance, HitReport& report, const HitAnswers& answers, SubArea subArea,
                         const DamageRoll& damage);
inline HitEnd resolveLocatedHit(Chance& chance, HitReport& report, const LocatedHit& hit) {
  return resolveLocatedHit(chance, report, hit.answers, hit.location.subArea, hit.damage);
}

// One whole hit from its answers: located, its damage rolled, then resolved as above.
HitEnd resolveHit(Chance& chance, HitReport& report, const HitAnswers& answers);
// The same from the generator, known to be one: a path of its own, which the WebAssembly module
// keeps apart from the one that waits for the game master's rolls.
HitEnd resolveHit(DrawnChance& chance, HitReport& report, const HitAnswers& answers);

}  // namespace skada
