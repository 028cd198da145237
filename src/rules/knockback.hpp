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

Knockback knockback(std::int64_t totalDamage, std::int32_t strength, std::int32_t toughness);

// How a knockback of N metres is worded: the report says "Försvararen <moves> Nm. <then>", a
// fight's screens "<moves> Nm". Empty for none.
struct KnockbackWords {
  std::string_view moves;
  std::string_view then;
};
inline constexpr std::string_view kKnockedBackWho = "Försvararen";
constexpr KnockbackWords knockbackWords(KnockbackKind kind) {
  switch (kind) {
    case KnockbackKind::thrown:
      return {.moves = "flyger bak", .then = "Och faller till marken."};
    case KnockbackKind::pushed:
      return {.moves = "knuffas tillbaka", .then = "I öppningsavstånd."};
    case KnockbackKind::none:
      break;
  }
  return {};
}

}  // namespace skada
