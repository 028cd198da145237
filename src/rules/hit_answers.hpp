// The game master's answers about one hit, and the plain arithmetic they give.
#pragma once

#include <cstdint>
#include <optional>

#include "rules/sub_areas.hpp"

namespace skada {

struct LocationAnswer {
  bool rolled = false;  // the sub-area comes from a hit-location roll
  int rollMode = 0;     // 0 normal, 1 high, 2 low, 3 on a typed area
  std::optional<BodyArea> typedArea;
  SubArea subArea = 0;  // the sub-area itself when it is not rolled
  std::int32_t menuAnswer = 0;  // the answer to the location menu, which led to the above
};

struct DamageAnswer {
  std::int64_t typed = 0;  // above 0 it is the damage; otherwise dice and a modifier are added
  std::int32_t diceCount = 0;
  std::int32_t modifier = 0;
};

struct HitAnswers {
  std::int32_t damageType = 0;    // a number of kDamageTypes, or any other answer: no wound stage
  std::int32_t lethalChoice = 0;  // 0 when not asked: no lethal attack
  LocationAnswer location;
  std::int32_t armourAnswer = 0;  // 1 asks the absorption, 2 is none, any other answer is the absorption
  std::int32_t absorption = 0;
  DamageAnswer damage;
  std::int32_t aimPointsAnswer = 0;  // 1 a T10, 2 a T6, any other answer is the wound die
  std::int32_t woundDie = 0;
  std::int32_t quickAttackChoice = 0;
  std::int32_t strength = 0;
  std::int32_t toughness = 0;
};

// A quick attack (answer 2) halves the damage, toward zero.
constexpr std::int64_t afterQuickAttack(std::int64_t damage, std::int32_t quickAttackChoice) {
  return quickAttackChoice == 2 ? damage / 2 : damage;
}

// What armour leaves of the total damage.
constexpr std::int64_t reducedDamage(std::int64_t totalDamage, std::int32_t absorption) {
  return totalDamage - absorption;
}

}  // namespace skada
