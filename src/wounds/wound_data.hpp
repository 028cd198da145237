// The shape of a damage type's fixed data: its base tally, its seven wound tables of ten rows,
// its bone-break checks and, for cutting, its severing rules. One resolver reads them all.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "location/sub_areas.hpp"

namespace skada {

// Amounts counted in wound units U, in the order trauma, pain, bleedRate.
struct UnitAmounts {
  int trauma = 0;
  int pain = 0;
  int bleedRate = 0;
};

// A bone-break check: roll U + extraDice open-ended dice (one fewer on a leg for long bones);
// a sum above the defender's strength breaks the bone.
struct BoneCheck {
  std::string_view label;
  int extraDice = 0;
  bool oneFewerOnLegs = false;
  std::array<std::string_view, 3> brokenTexts{};  // printed in order; unused entries are empty
  std::string_view holdsText;

  // The bone's name: its label without the closing ": " (every label ends so: see below).
  constexpr std::string_view name() const { return label.substr(0, label.size() - 2); }
};

enum class RowAction : std::uint8_t { none, boneCheck, toothCount, organRoll };

// One row of a wound table: its text, then its action, then its amounts. For the tooth count
// the count stands between `text` and `afterCount`.
struct WoundRow {
  std::string_view text;
  std::string_view afterCount;
  UnitAmounts perUnit{};
  int bleedPerReducedDamage = 0;  // the heavy bleeding of the groin adds twice the reduced damage
  RowAction action = RowAction::none;
  const BoneCheck* check = nullptr;
};

inline constexpr int kWoundRows = 10;
using WoundTable = std::array<WoundRow, kWoundRows>;  // row r at index r - 1

enum class WoundRegion : std::uint8_t { face, skull, neck, limb, chest, belly, groin };
inline constexpr std::size_t kWoundRegions = 7;

// Which wound table a sub-area uses; the same for every damage type.
constexpr WoundRegion woundRegion(SubArea subArea) {
  switch (subArea) {
    case 1: return WoundRegion::face;
    case 2: return WoundRegion::skull;
    case 3: return WoundRegion::neck;
    case 14: return WoundRegion::chest;
    case 15: return WoundRegion::belly;
    case 16: return WoundRegion::groin;
    default: return WoundRegion::limb;  // 4 to 13 and 17 to 26
  }
}

// What severing the struck part takes: fewer severing dice, and plain amounts (not units).
struct SeverRule {
  int diceReduction = 0;
  int trauma = 0;
  int pain = 0;
  int bleedRate = 0;
};

using PerSubArea = std::array<UnitAmounts, kLastSubArea + 1>;      // index 0 unused
using SeverRules = std::array<SeverRule, kLastSubArea + 1>;        // index 0 unused

struct DamageTypeWounds {
  PerSubArea base;
  std::array<WoundTable, kWoundRegions> tables;  // by WoundRegion
  const SeverRules* severing = nullptr;          // cutting only
};

// The largest amount, in units, per reduced damage or for severing, a table may give. It bounds a
// hit's sums: up to a reduced damage of 2^24 they all fit in 64 bits.
inline constexpr int kLargestAmount = 1000;

// Each bone check's label is its name and ": ", as the report prints it.
constexpr bool boneLabelsEndInColon(const DamageTypeWounds& wounds) {
  for (const WoundTable& table : wounds.tables) {
    for (const WoundRow& row : table) {
      if (row.check != nullptr && !row.check->label.ends_with(": ")) return false;
    }
  }
  return true;
}

constexpr bool amountsWithinBound(const DamageTypeWounds& wounds) {
  auto within = [](int amount) { return amount >= -kLargestAmount && amount <= kLargestAmount; };
  auto unitsWithin = [&](const UnitAmounts& a) { return within(a.trauma) && within(a.pain) && within(a.bleedRate); };
  for (const UnitAmounts& base : wounds.base) {
    if (!unitsWithin(base)) return false;
  }
  for (const WoundTable& table : wounds.tables) {
    for (const WoundRow& row : table) {
      if (!unitsWithin(row.perUnit) || !within(row.bleedPerReducedDamage)) return false;
    }
  }
  if (wounds.severing != nullptr) {
    for (const SeverRule& rule : *wounds.severing) {
      if (!within(rule.trauma) || !within(rule.pain) || !within(rule.bleedRate)) return false;
    }
  }
  return true;
}

// ---- Writing the tables ------------------------------------------------------------------

constexpr UnitAmounts units(int trauma, int pain, int bleedRate) { return {trauma, pain, bleedRate}; }

constexpr WoundRow says(std::string_view text, UnitAmounts amounts) { return {text, {}, amounts}; }
constexpr WoundRow checks(const BoneCheck& check, UnitAmounts amounts) {
  return {{}, {}, amounts, 0, RowAction::boneCheck, &check};
}
constexpr WoundRow countsTeeth(std::string_view before, std::string_view after, UnitAmounts amounts) {
  return {before, after, amounts, 0, RowAction::toothCount};
}
constexpr WoundRow organ() { return {{}, {}, {}, 0, RowAction::organRoll}; }
constexpr WoundRow bleedsTwiceTheDamage(std::string_view text) { return {text, {}, {}, 2}; }

// Rows first to last (inclusive) of a table share one row.
struct RowRange {
  int first;
  int last;
  WoundRow row;
};

// Builds a table from its row ranges; a table that misses or repeats a row does not compile.
constexpr WoundTable woundTable(std::initializer_list<RowRange> ranges) {
  WoundTable table{};
  std::array<bool, kWoundRows> set{};
  for (const RowRange& range : ranges) {
    for (int r = range.first; r <= range.last; ++r) {
      if (r < 1 || r > kWoundRows || set[std::size_t(r - 1)]) throw "a wound table row is out of place";
      set[std::size_t(r - 1)] = true;
      table[std::size_t(r - 1)] = range.row;
    }
  }
  for (bool s : set) {
    if (!s) throw "a wound table row is missing";
  }
  return table;
}

// Builds a table by sub-area from groups of sub-areas; one that misses or repeats a sub-area
// does not compile.
template <typename Value>
struct SubAreaGroup {
  std::initializer_list<SubArea> subAreas;
  Value value;
};
template <typename Value>
constexpr std::array<Value, kLastSubArea + 1> bySubArea(std::initializer_list<SubAreaGroup<Value>> groups) {
  std::array<Value, kLastSubArea + 1> table{};
  std::array<bool, kLastSubArea + 1> set{};
  for (const SubAreaGroup<Value>& group : groups) {
    for (SubArea s : group.subAreas) {
      if (!isSubArea(s) || set[std::size_t(s)]) throw "a sub-area is out of place";
      set[std::size_t(s)] = true;
      table[std::size_t(s)] = group.value;
    }
  }
  for (SubArea s = kFirstSubArea; s <= kLastSubArea; ++s) {
    if (!set[std::size_t(s)]) throw "a sub-area is missing";
  }
  return table;
}

}  // namespace skada
