// Whether the defender is thrown or pushed back by the blow, and how many metres. Armour does
// not lessen it: it comes from the total damage against strength plus toughness.
#pragma once

#include <cstdint>
#include <string_view>

namespace skada {

enum class KnockbackKind { none, thrown, pushed };

struct Knockback {
  KnockbackKind kind = KnockbackKind::none;
  std::int64_t metres = 0;  // at least 1 when there is a knockback
};

// What the defender does, as the report words it: "flyger bak", "knuffas tillbaka"; "" for none.
constexpr std::string_view knockbackWords(KnockbackKind kind) {
  return kind == KnockbackKind::thrown ? "flyger bak" : kind == KnockbackKind::pushed ? "knuffas tillbaka" : "";
}

Knockback knockback(std::int64_t totalDamage, std::int32_t strength, std::int32_t toughness);

}  // namespace skada
