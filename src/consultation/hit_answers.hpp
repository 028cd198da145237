// The game master's answers about one hit, and the steps that turn them into a struck sub-area
// and a total damage with the chance elements they call for. A single consultation takes those
// steps at the moment the answers are given; a simulation takes them afresh for every hit.
#pragma once

#include <cstdint>
#include <optional>

#include "dice/chance.hpp"
#include "location/sub_areas.hpp"
#include "wounds/resolvers.hpp"

namespace skada {

struct LocationAnswer {
  bool rolled = false;  // the sub-area comes from a hit-location roll
  int rollMode = 0;     // 0 normal, 1 high, 2 low, 3 on a typed area
  std::optional<BodyArea> typedArea;
  SubArea subArea = 0;  // the sub-area itself when it is not rolled
};

struct DamageAnswer {
  std::int64_t typed = 0;  // above 0 it is the damage; otherwise dice and a modifier are added
  std::int32_t diceCount = 0;
  std::int32_t modifier = 0;
};

struct HitAnswers {
  DamageType damageType = 0;
  std::int32_t lethalChoice = 0;  // 0 when not asked: no lethal attack
  LocationAnswer location;
  std::int32_t absorption = 0;
  DamageAnswer damage;
  std::int32_t woundDie = 0;
  std::int32_t quickAttackChoice = 0;
  std::int32_t strength = 0;
  std::int32_t toughness = 0;
};

// The struck sub-area: rolled (location draws) or as answered.
SubArea locateHit(Chance& chance, const HitAnswers& answers);

// The damage as typed, or, at 0 or below, with the open-ended dice and the modifier added.
std::int64_t rollDamage(Chance& chance, const DamageAnswer& damage);

// A quick attack (answer 2) halves the damage, toward zero.
constexpr std::int64_t afterQuickAttack(std::int64_t damage, std::int32_t quickAttackChoice) {
  return quickAttackChoice == 2 ? damage / 2 : damage;
}

}  // namespace skada
