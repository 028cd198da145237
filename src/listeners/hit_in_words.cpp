/*
 * Puts the answers behind a hit into one Swedish line, written piece by piece to the output.
 * describeHit fixes the order and the commas between the parts, and its three helpers write their
 * part without a separator before or after it. Answers that fit no menu are worded by their effect
 * or shown as bare numbers, so they get a line as well.
 */
#include "listeners/hit_in_words.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "rules/damage_types.hpp"
#include "rules/sub_areas.hpp"

namespace skada {

namespace {

constexpr std::array<std::string_view, 3> kRollModes = {"normalt", "högt", "lågt"};

void describeLocation(Output& out, const HitAnswers& answers) {
  const LocationAnswer& location = answers.location;
  // The tests go from the narrowest answer to the widest: a sub-area given outright hides the
  // typed area and the roll mode, and a typed area hides the roll mode.
  if (!location.rolled) {
    out.text("delområde ");
    if (isSubArea(location.subArea)) {
      out.text(subAreaName(location.subArea));
    } else {
      out.number(location.subArea);
      out.text(" (finns inte)");
    }
    return;
  }
  if (location.typedArea) {
    const BodyArea area = *location.typedArea;
    out.text("valt träffområde ");
    if (isBodyArea(area)) {
      out.text(bodyAreaName(area));
    } else {
      out.number(area);
      out.text(" (finns inte, så delområdet är slaget 0 till 9)");
    }
    return;
  }
  // Either an unnumbered damage type or a roll mode outside 0 to 2 ends here, which also keeps the
  // index into kRollModes below within its three words.
  if (damageTypeNumbered(answers.damageType) == nullptr || location.rollMode < 0 || location.rollMode > 2) {
    out.text("träffområdet slumpas utan tabell (slaget 0 till 9 är träffområdet)");
    return;
  }
  out.text("träffområdet slumpas ");
  out.text(kRollModes[std::size_t(location.rollMode)]);
}

// In the game's notation: the typed damage, or open-ended dice with the typed value and the
// modifier added to them.
void describeDamage(Output& out, const DamageAnswer& damage) {
  out.text("skada ");
  if (damage.typed > 0) {
    out.number(damage.typed);
    return;
  }
  // Only a typed value of 0 or less gets here, so it can lower the modifier but not raise it: 3
  // dice, typed -1 and modifier 3 give "OB3T6+2". A sum of -2 gives "OB3T6-2", its minus coming
  // from the number itself, and a sum of 0 leaves the dice alone.
  const std::int64_t added = damage.typed + damage.modifier;
  if (damage.diceCount <= 0) {
    out.number(added);
    return;
  }
  out.text("OB");
  out.number(damage.diceCount);
  out.text("T6");
  if (added > 0) out.text("+");
  if (added != 0) out.number(added);
}

void describeWoundDie(Output& out, std::int32_t woundDie) {
  if (woundDie == 10) {
    out.text("utan målpunkter");
  } else if (woundDie == 6) {
    out.text("med målpunkter");
  } else if (woundDie == 0) {
    out.text("inga sårslag");
  } else {
    // A negative die rolls from 1 to its size all the same.
    out.text("sårtärning T");
    // Widened before the sign is turned, since the lowest 32-bit value has no positive counterpart
    // in 32 bits; -8 shows as T8.
    out.number(woundDie < 0 ? -WideInt(woundDie) : WideInt(woundDie));
  }
}

}  // namespace

void describeHit(Output& out, const HitAnswers& answers) {
  out.text("Träffen: ");
  const DamageType* type = damageTypeNumbered(answers.damageType);
  if (type != nullptr) {
    out.text(type->name);
  } else {
    out.text("skadetyp ");
    out.number(answers.damageType);
    out.text(" (inga sår)");
  }
  // The null test comes first because an unnumbered damage type has no asksLethal to read; the
  // lethal choice then goes untold.
  if (type != nullptr && type->asksLethal) {
    out.text(answers.lethalChoice == 2 ? ", dödande anfall" : ", inte dödande anfall");
  }
  out.text(", ");
  describeLocation(out, answers);
  if (answers.absorption == 0) {
    out.text(", ingen rustning");
  } else {
    out.text(", absorbering ");
    out.number(answers.absorption);
  }
  out.text(", ");
  describeDamage(out, answers.damage);
  out.text(", ");
  describeWoundDie(out, answers.woundDie);
  out.text(answers.quickAttackChoice == 2 ? ", kvickt anfall (skadan halveras)" : ", inget kvickt anfall");
  out.text(", styrka ");
  out.number(answers.strength);
  out.text(", tålighet ");
  out.number(answers.toughness);
  out.text("\n");
}

}  // namespace skada
