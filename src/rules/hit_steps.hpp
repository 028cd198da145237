// The steps of a hit as templates of its chance source and its report, for the rules to
// instantiate with the seams (resolve_hit.cpp, wound_resolver.cpp) and for a caller that knows
// both to call directly: a simulation of the generator's hits told to its statistics. Through the
// seams a simulated hit makes some ten calls through WebAssembly's table of indirect calls, which
// the engine never inlines: made direct, the module's odds gave about 1.4 times the hits a second.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>

#include "rules/chance.hpp"
#include "rules/damage_types.hpp"
#include "rules/drawn_chance.hpp"
#include "rules/generator_rolls.hpp"
#include "rules/hit_answers.hpp"
#include "rules/hit_location.hpp"
#include "rules/hit_report.hpp"
#include "rules/knockback.hpp"
#include "rules/resolve_hit.hpp"
#include "rules/tally.hpp"
#include "rules/wound_resolver.hpp"

namespace skada {
namespace hit_steps {

// Runs the action of a row that draws, telling what it drew; its amounts are added once all rolls
// are made.
template <typename Source, typename Report>
HitEnd carryOut(Source& chance, Report& report, const WoundRoll& roll, const StruckHit& struck, std::int64_t unit,
                std::int32_t strength) {
  const WoundRow& row = *roll.row;
  switch (row.action) {
    case RowAction::none:
      break;
    case RowAction::toothCount: {
      // The count is rolled before anything of the row is printed.
      const std::int64_t teeth = chance.openDice(1, "tänder");
      if (chance.stopped()) return HitEnd::stopped;
      report.teethCounted(roll, teeth);
      break;
    }
    case RowAction::boneCheck: {
      const BoneCheck& check = *row.check;
      const std::int64_t dice = unit + check.extraDice - (check.oneFewerOnLegs && isLeg(struck.subArea) ? 1 : 0);
      const std::int64_t sum = chance.openDice(dice, check.name());
      if (chance.stopped()) return HitEnd::stopped;
      // A sum equal to the strength holds.
      report.boneChecked({.check = &check, .dice = dice, .sum = sum, .broken = sum > strength});
      break;
    }
    case RowAction::organRoll: {
      const int organ = chance.organDraw();
      if (chance.stopped()) return HitEnd::stopped;
      report.organStruck(organ);
      break;
    }
  }
  return HitEnd::done;
}

// The tally of a hit: the base amounts of the struck sub-area, the amounts of every row times the
// rolls it came up (a sum of whole numbers, so the same as adding them roll by roll), and what
// severing adds. Summed in `Int`, which must hold every sum of the hit. `rowsUp` has bit r set for
// each row r that came up; only those entries of `cameUp` are set.
template <typename Int>
WoundTally tallyOf(const UnitAmounts& base, const WoundTable& table, std::span<const std::int64_t, kWoundRows> cameUp,
                   std::uint32_t rowsUp, std::int64_t unit, std::int64_t reducedDamage, const SeverRule* severed) {
  Int trauma = Int(base.trauma) * unit;
  Int pain = Int(base.pain) * unit;
  Int bleedRate = Int(base.bleedRate) * unit;
  // Most hits roll only a few rows: visit those, found without a branch on each row.
  for (; rowsUp != 0; rowsUp &= rowsUp - 1) {
    const auto row = std::size_t(std::countr_zero(rowsUp));
    const Int units = Int(unit) * cameUp[row];
    trauma += Int(table[row].perUnit.trauma) * units;
    pain += Int(table[row].perUnit.pain) * units;
    bleedRate += Int(table[row].perUnit.bleedRate) * units;
    bleedRate += Int(table[row].bleedPerReducedDamage) * reducedDamage * cameUp[row];
  }
  if (severed != nullptr) {
    trauma += severed->trauma;
    pain += severed->pain;
    bleedRate += severed->bleedRate;
  }
  return {trauma, pain, bleedRate};
}

// Every sum fits in 64 bits up to a reduced damage of 2^24: U and the rolls stay below 2^21 and
// the amounts at most 2^10, so a row adds at most 2^52 in units and, with its bleeding per
// reduced damage, at most 2^55 more. Beyond that the sums are wide.
inline constexpr bool sumsFitIn64Bits(std::int64_t reducedDamage) {
  constexpr std::int64_t kBound = std::int64_t(1) << 24;
  static_assert(kLargestAmount <= 1024);
  return reducedDamage >= -kBound && reducedDamage <= kBound;
}

// The wound stage with its chance elements from `Source`: the seam, or the generator called
// directly; told to `Report`.
template <typename Source, typename Report>
HitEnd resolveWoundsFrom(Source& chance, Report& report, const DamageType& type, const StruckHit& struck,
                         const HitAnswers& answers) {
  const std::optional<WoundRegion> region = woundRegion(struck.subArea);
  if (!region) {  // no sub-area of the body: no rolls, no severing, nothing but an empty tally
    report.tallied({});
    return HitEnd::done;
  }
  const DamageTypeWounds& wounds = *type.wounds;
  const std::int64_t reducedDamage = struck.reducedDamage;
  const std::int64_t unit = woundUnit(reducedDamage);
  const std::int32_t strength = answers.strength;
  const WoundTable& table = wounds.tables[std::size_t(*region)];
  // A wound die of 0 has no roll to make: the hit gets no wound rolls.
  const std::int32_t die = answers.woundDie;
  const std::int64_t rolls = die == 0 ? 0 : woundRolls(reducedDamage);
  // How often each row was rolled, set for the rows of `rowsUp` only: clearing the whole count
  // was a call to memset on every hit in WebAssembly.
  std::array<std::int64_t, kWoundRows> cameUp;
  std::uint32_t rowsUp = 0;
  WoundRoll roll;
  roll.which.of = rolls;
  roll.die = die;
  roll.identity.region = *region;
  for (std::int64_t number = 1; number <= rolls; ++number) {
    roll.which.number = number;
    roll.face = chance.woundRoll(die, roll.which);
    if (chance.stopped()) return HitEnd::stopped;
    roll.row = nullptr;
    if (unsigned(roll.face - 1) < unsigned(kWoundRows)) {  // a face above the table does nothing
      const auto row = std::size_t(roll.face - 1);
      roll.row = &table[row];
      roll.identity.row = roll.face;
      const std::uint32_t bit = std::uint32_t(1) << row;
      cameUp[row] = (rowsUp & bit) != 0 ? cameUp[row] + 1 : 1;
      rowsUp |= bit;
    }
    report.woundRolled(roll);
    if (roll.row != nullptr && roll.row->action != RowAction::none &&
        carryOut(chance, report, roll, struck, unit, strength) == HitEnd::stopped) {
      return HitEnd::stopped;
    }
  }

  const SeverRule* severed = nullptr;
  if (type.severs) {
    const SeverRule& rule = (*wounds.severing)[std::size_t(struck.subArea)];
    const std::int64_t dice = severDice(reducedDamage, answers.lethalChoice) - rule.diceReduction;
    const std::int64_t sum = chance.openDice(dice, "avhuggning");
    if (chance.stopped()) return HitEnd::stopped;
    // A sum equal to the strength holds.
    const bool cutOff = sum > strength;
    report.severingChecked({.subArea = struck.subArea, .dice = dice, .sum = sum, .severed = cutOff});
    if (cutOff) severed = &rule;
  }
  // Every amount is added here, after all the calls out, so that the sums stay in registers.
  const UnitAmounts& base = wounds.base[std::size_t(struck.subArea)];
  report.tallied(sumsFitIn64Bits(reducedDamage)
                     ? tallyOf<std::int64_t>(base, table, cameUp, rowsUp, unit, reducedDamage, severed)
                     : tallyOf<WideInt>(base, table, cameUp, rowsUp, unit, reducedDamage, severed));
  return HitEnd::done;
}

// The wound stage from a chance source: a long hit is mostly wound rolls, and the generator's are
// made inline, without the seam's call for each. (One virtual call a hit asks for them; a
// dynamic_cast cost a simulated hit a twentieth.)
template <typename Report>
HitEnd resolveWoundsTo(Chance& chance, Report& report, const DamageType& type, const StruckHit& struck,
                       const HitAnswers& answers) {
  if (GeneratorRolls* rolls = chance.generatorRolls()) return resolveWoundsFrom(*rolls, report, type, struck, answers);
  return resolveWoundsFrom(chance, report, type, struck, answers);
}
template <typename Report>
HitEnd resolveWoundsTo(DrawnChance& chance, Report& report, const DamageType& type, const StruckHit& struck,
                       const HitAnswers& answers) {
  return resolveWoundsFrom(*chance.generatorRolls(), report, type, struck, answers);
}

// Each step of a hit with its chance elements from `Source`: the seam, or the generator known to
// be one, whose calls are then direct.
template <typename Source>
HitLocation locateFrom(Source& chance, const HitAnswers& answers) {
  const LocationAnswer& location = answers.location;
  if (!location.rolled) return {.subArea = location.subArea, .areaDraw = std::nullopt, .subAreaDraw = std::nullopt};
  return drawHitLocation(chance, answers.damageType, location.rollMode, location.typedArea);
}

template <typename Source>
DamageRoll rollDamageFrom(Source& chance, const DamageAnswer& damage) {
  if (damage.typed > 0) return {.damage = damage.typed, .diceSum = std::nullopt};
  const std::int64_t sum = chance.openDice(damage.diceCount, "skadan");
  return {.damage = damage.typed + sum + damage.modifier, .diceSum = sum};
}

template <typename Source, typename Report>
HitEnd resolveLocatedFrom(Source& chance, Report& report, const HitAnswers& answers, SubArea subArea,
                          const DamageRoll& damage) {
  const std::int64_t totalDamage = totalDamageOf(answers, damage);
  const std::int64_t reduced = reducedDamage(totalDamage, answers.absorption);
  const StruckHit struck{.subArea = subArea, .totalDamage = totalDamage, .reducedDamage = reduced};
  report.struck(struck);
  if (const DamageType* type = damageTypeNumbered(answers.damageType)) {
    if (resolveWoundsTo(chance, report, *type, struck, answers) == HitEnd::stopped) return HitEnd::stopped;
  }
  report.knockedBack(knockback(totalDamage, answers.strength, answers.toughness));
  return HitEnd::done;
}

template <typename Source, typename Report>
HitEnd resolveFrom(Source& chance, Report& report, const HitAnswers& answers) {
  const SubArea subArea = locateFrom(chance, answers).subArea;
  if (chance.stopped()) return HitEnd::stopped;
  const DamageRoll damage = rollDamageFrom(chance, answers.damage);
  if (chance.stopped()) return HitEnd::stopped;
  return resolveLocatedFrom(chance, report, answers, subArea, damage);
}

}  // namespace hit_steps

// One whole hit from the generator, told to a report of a type known here (a final class): each
// of its calls direct.
template <typename Report>
HitEnd resolveDrawnHit(DrawnChance& chance, Report& report, const HitAnswers& answers) {
  return hit_steps::resolveFrom(chance, report, answers);
}

}  // namespace skada
