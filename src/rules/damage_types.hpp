// The damage types of the game, one row each: everything the menu, the location roll, the wound
// stage and the statistics need to know of a type. A new type is one row here and one data file.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "rules/wound_data.hpp"

namespace skada {

// Which area tables a damage type's location roll reads.
enum class AreaTables : std::uint8_t { cutAndCrush, stab };

struct DamageType {
  std::int32_t number = 0;      // the menu answer that picks it
  std::string_view menuText;    // its line of the menu
  std::string_view name;        // as a summary names it
  const DamageTypeWounds* wounds = nullptr;
  AreaTables areaTables = AreaTables::cutAndCrush;
  bool asksLethal = false;      // whether the lethal-attack question is asked
  bool severs = false;          // whether a hit ends with the severing check
};

// The fixed wound data of each type, one data file each.
extern const DamageTypeWounds kCuttingWounds;
extern const DamageTypeWounds kCrushingWounds;
extern const DamageTypeWounds kStabbingWounds;

inline constexpr std::array<DamageType, 3> kDamageTypes = {{
    {.number = 1, .menuText = "1: Huggskada \n", .name = "huggskada", .wounds = &kCuttingWounds, .areaTables = AreaTables::cutAndCrush,
     .asksLethal = true, .severs = true},
    {.number = 2, .menuText = "2: Krossskada \n", .name = "krossskada", .wounds = &kCrushingWounds, .areaTables = AreaTables::cutAndCrush},
    {.number = 3, .menuText = "3: Stickskada \n", .name = "stickskada", .wounds = &kStabbingWounds, .areaTables = AreaTables::stab},
}};

// The damage type a menu answer picks; null for any other answer, which has no wound stage and
// no area table.
constexpr const DamageType* damageTypeNumbered(std::int32_t number) {
  for (const DamageType& type : kDamageTypes) {
    if (type.number == number) return &type;
  }
  return nullptr;
}

// The damage type whose data `wounds` is, for the checks of each data file.
constexpr const DamageType& damageTypeOf(const DamageTypeWounds& wounds) {
  for (const DamageType& type : kDamageTypes) {
    if (type.wounds == &wounds) return type;
  }
  badTableShape("wound data without a damage type");
}

// A data file's own checks: its amounts within the bound, its bone labels as printed, its two
// sides alike, and severing rules exactly where its damage type severs.
constexpr bool wellFormed(const DamageTypeWounds& wounds) {
  return amountsWithinBound(wounds) && boneLabelsEndInColon(wounds) && twinsAlike(wounds) &&
         damageTypeOf(wounds).severs == (wounds.severing != nullptr);
}

}  // namespace skada
