/*
 * Measures the total damage against strength plus toughness, then against half that sum, and turns
 * the excess into metres.
 */
#include "rules/knockback.hpp"

namespace skada {

Knockback knockback(std::int64_t totalDamage, std::int32_t strength, std::int32_t toughness) {
  const std::int64_t sum = std::int64_t(strength) + toughness;
  // With a sum of 20, damage 31 throws 11 / 5 + 1 = 3 metres.
  if (totalDamage > sum) return {.kind = KnockbackKind::thrown, .metres = (totalDamage - sum) / 5 + 1};
  if (totalDamage > sum / 2) return {.kind = KnockbackKind::pushed, .metres = (totalDamage - sum / 2) / 5 + 1};
  return {};
}

}  // namespace skada
