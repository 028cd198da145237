/*
 * Writes pieces of a JSON record straight into the caller's JsonWriter, which keeps the nesting
 * and the commas, so nothing is gathered up first. Most of the public functions write one complete
 * value, to be called after a key or inside an array; the hit's piece writes bare members and
 * needs an object already open. Both forms of the answers run the same two halves in order. The
 * damage object stays open between them, which lets one form slip a further member into it.
 */
#include "listeners/json_values.hpp"

#include <array>
#include <string_view>

#include "rules/damage_types.hpp"

namespace skada::json {

void subArea(JsonWriter& json, SubArea subArea) {
  json.beginObject();
  json.key("number").whole(subArea);
  json.key("name").text(subAreaName(subArea));
  json.end();
}

void struckHit(JsonWriter& json, const StruckHit& hit) {
  json.key("subArea");
  // The pending key makes the writer leave out the comma before this object's brace, so the value
  // has to follow its key directly.
  subArea(json, hit.subArea);
  json.key("totalDamage").whole(hit.totalDamage);
  json.key("reducedDamage").whole(hit.reducedDamage);
}

void tally(JsonWriter& json, const WoundTally& tally) {
  json.beginObject();
  json.key("trauma").whole(tally.trauma);
  json.key("pain").whole(tally.pain);
  json.key("bleedRate").whole(tally.bleedRate);
  json.end();
}

void knockback(JsonWriter& json, const Knockback& knockback) {
  // A key written by the caller still needs a value, so no knockback is an explicit null.
  if (knockback.kind == KnockbackKind::none) {
    json.null();
    return;
  }
  json.beginObject();
  json.key("kind").text(knockback.kind == KnockbackKind::thrown ? "thrown" : "pushed");
  json.key("metres").whole(knockback.metres);
  json.end();
}

void row(JsonWriter& json, RowIdentity identity) {
  // Indexed by the region's numeric value: the order here must follow WoundRegion, and the region
  // must lie below kWoundRegions.
  constexpr std::array<std::string_view, kWoundRegions> kRegions = {"face",  "skull", "neck", "limb",
                                                                    "chest", "belly", "groin"};
  json.beginObject();
  json.key("region").text(kRegions[std::size_t(identity.region)]);
  json.key("row").whole(identity.row);
  json.end();
}

namespace {

std::string_view locationMode(const LocationAnswer& location) {
  if (location.rolled) {
    constexpr std::array<std::string_view, 4> kModes = {"normal", "high", "low", "area"};
    // The unsigned cast turns a negative mode into a huge number, so one comparison covers both
    // ends: 2 gives "low", while -1 and 4 both give "normal".
    return unsigned(location.rollMode) < kModes.size() ? kModes[std::size_t(location.rollMode)] : "normal";
  }
  return location.menuAnswer == 5 ? "subArea" : "answerIsSubArea";
}

// Tests for presence, not for the number, so a typed 0 is written as 0 and only an absent answer
// becomes null.
std::optional<WideInt> wideOrNone(std::optional<std::int32_t> value) {
  return value ? std::optional<WideInt>(*value) : std::nullopt;
}

// From the damage type to the damage's typed figures, its object left open.
void answersWithout(JsonWriter& json, const HitAnswers& answers) {
  // Null for a number with no damage type; the number is still written, with null for its name and
  // its lethal choice.
  const DamageType* type = damageTypeNumbered(answers.damageType);
  json.beginObject();
  json.key("damageType").beginObject();
  json.key("number").whole(answers.damageType);
  json.key("name");
  if (type != nullptr) {
    json.text(type->name);
  } else {
    json.null();
  }
  json.end();
  json.key("lethalChoice").wholeOrNull(type != nullptr && type->asksLethal ? std::optional<WideInt>(answers.lethalChoice)
                                                                             : std::nullopt);

  const LocationAnswer& location = answers.location;
  json.key("location").beginObject();
  json.key("answer").whole(location.menuAnswer);
  json.key("mode").text(locationMode(location));
  json.key("area").wholeOrNull(wideOrNone(location.typedArea));
  // Null for a rolled location, where the answers fix no sub-area.
  json.key("subArea").wholeOrNull(location.rolled ? std::nullopt : std::optional<WideInt>(location.subArea));
  json.end();

  json.key("armour").beginObject();
  json.key("answer").whole(answers.armourAnswer);
  json.key("absorption").whole(answers.absorption);
  json.end();

  // A typed damage of 12 leaves diceCount and modifier null; 0 or less means dice, and both are
  // written.
  const bool diced = answers.damage.typed <= 0;
  json.key("damage").beginObject();
  json.key("typed").whole(answers.damage.typed);
  json.key("diceCount").wholeOrNull(diced ? std::optional<WideInt>(answers.damage.diceCount) : std::nullopt);
  json.key("modifier").wholeOrNull(diced ? std::optional<WideInt>(answers.damage.modifier) : std::nullopt);
}

// Closes the damage's object, then the rest and the answers' object.
void answersAfterDamage(JsonWriter& json, const HitAnswers& answers) {
  // Relies on the damage object being the innermost one open.
  json.end();
  json.key("aimPoints").beginObject();
  json.key("answer").whole(answers.aimPointsAnswer);
  json.key("woundDie").whole(answers.woundDie);
  json.end();
  json.key("quickAttack").whole(answers.quickAttackChoice);
  json.key("strength").whole(answers.strength);
  json.key("toughness").whole(answers.toughness);
  json.end();
}

}  // namespace

// Leaves diceSum out altogether, where the other form writes it even as null.
void answers(JsonWriter& json, const HitAnswers& answers) {
  answersWithout(json, answers);
  answersAfterDamage(json, answers);
}

void answers(JsonWriter& json, const HitAnswers& answers, std::optional<std::int64_t> damageDiceSum) {
  answersWithout(json, answers);
  json.key("diceSum").wholeOrNull(damageDiceSum ? std::optional<WideInt>(*damageDiceSum) : std::nullopt);
  answersAfterDamage(json, answers);
}

}  // namespace skada::json
