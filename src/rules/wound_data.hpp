// The shape of a damage type's fixed data: its base tally, its seven wound tables of ten rows,
// its bone-break checks and, for cutting, its severing rules. One resolver reads them all.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "rules/sub_areas.hpp"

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

// Which wound table a sub-area uses, the same for every damage type; none for a number outside 1
// to 26.
constexpr std::optional<WoundRegion> woundRegion(SubArea subArea) {
  switch (bodyAreaOf(subArea)) {
    case body::kHead: return subArea == 1 ? WoundRegion::face : subArea == 2 ? WoundRegion::skull : WoundRegion::neck;
    case body::kChest: return WoundRegion::chest;
    case body::kBelly: return subArea == 15 ? WoundRegion::belly : WoundRegion::groin;
    case body::kLeftArm:
    case body::kRightArm:
    case body::kLeftLeg:
    case body::kRightLeg: return WoundRegion::limb;
    default: return std::nullopt;
  }
}

// A wound table row as the statistics and any other listener know it, the same from hit to hit.
struct RowIdentity {
  WoundRegion region = WoundRegion::face;
  int row = 1;  // 1 to 10
  constexpr std::size_t index() const { return std::size_t(region) * kWoundRows + std::size_t(row - 1); }
};
inline constexpr std::size_t kWoundRowIdentities = kWoundRegions * kWoundRows;

// What severing the struck part takes: fewer severing dice, and plain amounts (not units).
struct SeverRule {
  int diceReduction = 0;
  int trauma = 0;
  int pain = 0;
  int bleedRate = 0;
};

using PerSubArea = std::array<UnitAmounts, kLastSubArea + 1>;      // index 0 unused
using SeverRules = std::array<SeverRule, kLastSubArea + 1>;        // index 0 unused

using RegionTables = std::array<WoundTable, kWoundRegions>;  // by WoundRegion

struct DamageTypeWounds {
  PerSubArea base;
  RegionTables tables;
  const SeverRules* severing = nullptr;  // cutting only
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

// The two sides of the body are alike: a limb's sub-area and its twin on the other side have the
// same base tally and the same severing rule.
constexpr bool twinsAlike(const DamageTypeWounds& wounds) {
  for (SubArea s = kFirstSubArea; s <= kLastSubArea; ++s) {
    const UnitAmounts& a = wounds.base[std::size_t(s)];
    const UnitAmounts& b = wounds.base[std::size_t(twinOf(s))];
    if (a.trauma != b.trauma || a.pain != b.pain || a.bleedRate != b.bleedRate) return false;
    if (wounds.severing != nullptr) {
      const SeverRule& x = (*wounds.severing)[std::size_t(s)];
      const SeverRule& y = (*wounds.severing)[std::size_t(twinOf(s))];
      if (x.diceReduction != y.diceReduction || x.trauma != y.trauma || x.pain != y.pain || x.bleedRate != y.bleedRate) {
        return false;
      }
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

// Not constexpr: a table of the wrong shape reaches it while it is built at compile time, and the
// build stops there with `why` in its message.
[[noreturn]] inline void badTableShape(const char* why) {
  (void)why;
  std::abort();
}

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
      if (r < 1 || r > kWoundRows || set[std::size_t(r - 1)]) badTableShape("a wound table row is out of place");
      set[std::size_t(r - 1)] = true;
      table[std::size_t(r - 1)] = range.row;
    }
  }
  for (bool s : set) {
    if (!s) badTableShape("a wound table row is missing");
  }
  return table;
}

// The wound tables of a damage type, each given with its region; one that misses or repeats a
// region does not compile, and neither does one put in the place of another.
struct RegionTable {
  WoundRegion region;
  WoundTable table;
};
constexpr RegionTables byRegion(std::initializer_list<RegionTable> given) {
  RegionTables tables{};
  std::array<bool, kWoundRegions> set{};
  for (const RegionTable& entry : given) {
    const auto at = std::size_t(entry.region);
    if (at >= kWoundRegions || set[at]) badTableShape("a wound table is out of place");
    set[at] = true;
    tables[at] = entry.table;
  }
  for (bool s : set) {
    if (!s) badTableShape("a wound table is missing");
  }
  return tables;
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
      if (!isSubArea(s) || set[std::size_t(s)]) badTableShape("a sub-area is out of place");
      set[std::size_t(s)] = true;
      table[std::size_t(s)] = group.value;
    }
  }
  for (SubArea s = kFirstSubArea; s <= kLastSubArea; ++s) {
    if (!set[std::size_t(s)]) badTableShape("a sub-area is missing");
  }
  return table;
}

}  // namespace skada
