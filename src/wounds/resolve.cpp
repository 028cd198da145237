#include "wounds/resolvers.hpp"

#include <array>
#include <bit>
#include <span>

#include "wounds/tally.hpp"

namespace skada {

namespace {

// Sums the check's dice, reports the verdict; a sum equal to the strength holds.
void boneCheck(WoundContext context, const BoneCheck& check, std::int64_t dice, std::int32_t strength) {
  std::int64_t sum = context.chance.openDice(dice, check.name());
  context.report.boneChecked(check, sum > strength);
}

void organRoll(WoundContext context) { context.report.organStruck(context.chance.organDraw()); }

struct Hit {
  SubArea subArea;
  std::int64_t reducedDamage;
  std::int64_t unit;
  std::int32_t strength;
};

// Runs the action of a row that draws, printing what it prints; its amounts are added once all
// rolls are made.
void carryOut(WoundContext context, const WoundRow& row, const Hit& hit) {
  switch (row.action) {
    case RowAction::none:  // told with the other rows that only print
      break;
    case RowAction::toothCount: {
      // The count is rolled before anything of the row is printed.
      std::int64_t teeth = context.chance.openDice(1, "tänder");
      context.report.teethCounted(row, teeth);
      break;
    }
    case RowAction::boneCheck: {
      std::int64_t dice = hit.unit + row.check->extraDice - (row.check->oneFewerOnLegs ? hit.subArea / 17 : 0);
      boneCheck(context, *row.check, dice, hit.strength);
      break;
    }
    case RowAction::organRoll:
      organRoll(context);
      break;
  }
}

// The tally of a hit: the base amounts of the struck sub-area, the amounts of every row times the
// rolls it came up (a sum of whole numbers, so the same as adding them roll by roll), and what
// severing adds. Summed in `Int`, which must hold every sum of the hit.
template <typename Int>
void tallyInto(WoundTally& tally, const UnitAmounts& base, const WoundTable& table,
               std::span<const std::int64_t, kWoundRows> cameUp, const Hit& hit, const SeverRule* severed) {
  Int trauma = Int(base.trauma) * hit.unit;
  Int pain = Int(base.pain) * hit.unit;
  Int bleedRate = Int(base.bleedRate) * hit.unit;
  // Most hits roll only a few rows: visit those, found without a branch on each row.
  std::uint32_t rowsUp = 0;
  for (std::size_t row = 0; row < kWoundRows; ++row) rowsUp |= std::uint32_t(cameUp[row] != 0) << row;
  for (; rowsUp != 0; rowsUp &= rowsUp - 1) {
    const auto row = std::size_t(std::countr_zero(rowsUp));
    const Int units = Int(hit.unit) * cameUp[row];
    trauma += Int(table[row].perUnit.trauma) * units;
    pain += Int(table[row].perUnit.pain) * units;
    bleedRate += Int(table[row].perUnit.bleedRate) * units;
    bleedRate += Int(table[row].bleedPerReducedDamage) * hit.reducedDamage * cameUp[row];
  }
  if (severed != nullptr) {
    trauma += severed->trauma;
    pain += severed->pain;
    bleedRate += severed->bleedRate;
  }
  tally.trauma = trauma;
  tally.pain = pain;
  tally.bleedRate = bleedRate;
}

// Every sum fits in 64 bits up to a reduced damage of 2^24: U and the rolls stay below 2^21 and
// the amounts at most 2^10, so a row adds at most 2^52 in units and, with its bleeding per
// reduced damage, at most 2^55 more. Beyond that the sums are wide.
constexpr bool sumsFitIn64Bits(std::int64_t reducedDamage) {
  constexpr std::int64_t kBound = std::int64_t(1) << 24;
  static_assert(kLargestAmount <= 1024);
  return reducedDamage >= -kBound && reducedDamage <= kBound;
}

// Whether the severing check cuts the struck part off; a sum equal to the strength holds.
bool severCheck(WoundContext context, const SeverRule& rule, const Hit& hit, std::int64_t dice) {
  std::int64_t sum = context.chance.openDice(dice - rule.diceReduction, "avhuggning");
  if (sum <= hit.strength) return false;
  context.report.severed(hit.subArea);
  return true;
}

}  // namespace

void resolveHit(WoundContext context, const DamageTypeWounds& wounds, SubArea subArea, std::int64_t reducedDamage,
                std::int32_t woundDie, std::int32_t strength, std::int32_t lethalChoice) {
  const Hit hit{subArea, reducedDamage, woundUnit(reducedDamage), strength};
  const std::int64_t sever = severDice(reducedDamage, lethalChoice);
  WoundTally tally;
  if (isSubArea(subArea)) {
    const WoundTable& table = wounds.tables[std::size_t(woundRegion(subArea))];
    // A wound die of 0 has no roll to make: the hit gets no wound rolls.
    std::int64_t rolls = woundDie == 0 ? 0 : woundRolls(reducedDamage);
    // The rolls come in runs, each ending early at a row whose action draws (every action but
    // none does), so that its draws still come before the next wound roll.
    static_assert(kWoundRows <= 32, "a row is one bit of the marks");
    std::uint32_t drawingRows = 0;  // without a branch on each row: the table changes from hit to hit
    for (std::size_t row = 0; row < kWoundRows; ++row) {
      drawingRows |= std::uint32_t(table[row].action != RowAction::none) << row;
    }
    std::array<std::int64_t, kWoundRows> cameUp{};  // how often each row was rolled
    std::array<int, 256> run;
    for (std::int64_t left = rolls; left > 0;) {
      std::size_t wanted = left < std::int64_t(run.size()) ? std::size_t(left) : run.size();
      const WoundRollNumber first{rolls - left + 1, rolls};
      const std::span<int> rolled = std::span(run).first(
          context.chance.rollWounds(woundDie, first, std::span(run).first(wanted), drawingRows));
      left -= std::int64_t(rolled.size());
      // Only the last roll of a run can be of a row that draws. The others only print, and are
      // told together, in order, once the rolls above the table (which do nothing) are left out.
      const int last = rolled.back();
      const bool endsOnADrawingRow = isMarked(last, drawingRows);
      std::size_t printing = 0;
      for (int r : rolled.first(rolled.size() - (endsOnADrawingRow ? 1 : 0))) {
        if (r > kWoundRows) continue;
        ++cameUp[std::size_t(r - 1)];
        rolled[printing++] = r;
      }
      if (printing != 0) context.report.rowsCameUp(table, rolled.first(printing));
      if (endsOnADrawingRow) {
        carryOut(context, table[std::size_t(last - 1)], hit);
        ++cameUp[std::size_t(last - 1)];
      }
    }
    const SeverRule* severed = nullptr;
    if (wounds.severing != nullptr && severCheck(context, (*wounds.severing)[std::size_t(subArea)], hit, sever)) {
      severed = &(*wounds.severing)[std::size_t(subArea)];
    }
    // Every amount is added here, after all the calls out, so that the sums stay in registers.
    const UnitAmounts& base = wounds.base[std::size_t(subArea)];
    if (sumsFitIn64Bits(reducedDamage)) {
      tallyInto<std::int64_t>(tally, base, table, cameUp, hit, severed);
    } else {
      tallyInto<WideInt>(tally, base, table, cameUp, hit, severed);
    }
  }
  context.report.tally(tally);
}

void resolveCutting(WoundContext context, SubArea subArea, std::int64_t reducedDamage, std::int32_t woundDie,
                    std::int32_t strength, std::int32_t lethalChoice) {
  resolveHit(context, kCuttingWounds, subArea, reducedDamage, woundDie, strength, lethalChoice);
}

void resolveCrushing(WoundContext context, SubArea subArea, std::int64_t reducedDamage, std::int32_t woundDie,
                     std::int32_t strength) {
  resolveHit(context, kCrushingWounds, subArea, reducedDamage, woundDie, strength, 0);
}

void resolveStabbing(WoundContext context, SubArea subArea, std::int64_t reducedDamage, std::int32_t woundDie,
                     std::int32_t strength) {
  resolveHit(context, kStabbingWounds, subArea, reducedDamage, woundDie, strength, 0);
}

void resolveWound(WoundContext context, DamageType damageType, SubArea subArea, std::int64_t reducedDamage,
                  std::int32_t woundDie, std::int32_t strength, std::int32_t lethalChoice) {
  switch (damageType) {
    case 1: resolveCutting(context, subArea, reducedDamage, woundDie, strength, lethalChoice); break;
    case 2: resolveCrushing(context, subArea, reducedDamage, woundDie, strength); break;
    case 3: resolveStabbing(context, subArea, reducedDamage, woundDie, strength); break;
    default: break;  // no wound stage: no text and no tally
  }
}

}  // namespace skada
