#include "listeners/json_values.hpp"

#include <array>
#include <nlohmann/json.hpp>

#include "rules/damage_types.hpp"

namespace skada::json {

void whole(Output& out, WideInt value) {
  constexpr WideInt kExact = WideInt(1) << 53;
  const bool exact = value >= -kExact && value <= kExact;
  if (!exact) out.text("\"");
  out.number(value);
  if (!exact) out.text("\"");
}

void wholeOrNull(Output& out, std::optional<WideInt> value) {
  if (value) {
    whole(out, *value);
  } else {
    out.text("null");
  }
}

std::string quoted(std::string_view text) {
  // Every text is the program's own UTF-8; a byte that is not would be replaced, never dropped
  // silently into invalid JSON.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void subArea(Output& out, SubArea subArea) {
  out.text("{\"number\":");
  out.number(subArea);
  out.text(",\"name\":");
  string(out, subAreaName(subArea));
  out.text("}");
}

void struckHit(Output& out, const StruckHit& hit) {
  out.text(",\"subArea\":");
  subArea(out, hit.subArea);
  out.text(",\"totalDamage\":");
  whole(out, hit.totalDamage);
  out.text(",\"reducedDamage\":");
  whole(out, hit.reducedDamage);
}

void tally(Output& out, const WoundTally& tally) {
  out.text("{\"trauma\":");
  whole(out, tally.trauma);
  out.text(",\"pain\":");
  whole(out, tally.pain);
  out.text(",\"bleedRate\":");
  whole(out, tally.bleedRate);
  out.text("}");
}

void knockback(Output& out, const Knockback& knockback) {
  if (knockback.kind == KnockbackKind::none) {
    out.text("null");
    return;
  }
  out.text(knockback.kind == KnockbackKind::thrown ? "{\"kind\":\"thrown\",\"metres\":"
                                                   : "{\"kind\":\"pushed\",\"metres\":");
  whole(out, knockback.metres);
  out.text("}");
}

void row(Output& out, RowIdentity identity) {
  constexpr std::array<std::string_view, kWoundRegions> kRegions = {
      "{\"region\":\"face\",\"row\":",  "{\"region\":\"skull\",\"row\":", "{\"region\":\"neck\",\"row\":",
      "{\"region\":\"limb\",\"row\":",  "{\"region\":\"chest\",\"row\":", "{\"region\":\"belly\",\"row\":",
      "{\"region\":\"groin\",\"row\":"};
  out.text(kRegions[std::size_t(identity.region)]);
  out.number(identity.row);
  out.text("}");
}

namespace {

void int32OrNull(Output& out, std::optional<std::int32_t> value) {
  if (value) {
    out.number(*value);
  } else {
    out.text("null");
  }
}

std::string_view locationMode(const LocationAnswer& location) {
  if (location.rolled) {
    constexpr std::array<std::string_view, 4> kModes = {"normal", "high", "low", "area"};
    return unsigned(location.rollMode) < kModes.size() ? kModes[std::size_t(location.rollMode)] : "normal";
  }
  return location.menuAnswer == 5 ? "subArea" : "answerIsSubArea";
}

void answersWithout(Output& out, const HitAnswers& answers) {
  const DamageType* type = damageTypeNumbered(answers.damageType);
  out.text("{\"damageType\":{\"number\":");
  out.number(answers.damageType);
  out.text(",\"name\":");
  if (type != nullptr) {
    string(out, type->name);
  } else {
    out.text("null");
  }
  out.text("},\"lethalChoice\":");
  int32OrNull(out, type != nullptr && type->asksLethal ? std::optional(answers.lethalChoice) : std::nullopt);

  const LocationAnswer& location = answers.location;
  out.text(",\"location\":{\"answer\":");
  out.number(location.menuAnswer);
  out.text(",\"mode\":\"");
  out.text(locationMode(location));
  out.text("\",\"area\":");
  int32OrNull(out, location.typedArea);
  out.text(",\"subArea\":");
  int32OrNull(out, location.rolled ? std::nullopt : std::optional(location.subArea));

  out.text("},\"armour\":{\"answer\":");
  out.number(answers.armourAnswer);
  out.text(",\"absorption\":");
  out.number(answers.absorption);

  const bool diced = answers.damage.typed <= 0;
  out.text("},\"damage\":{\"typed\":");
  out.number(answers.damage.typed);
  out.text(",\"diceCount\":");
  int32OrNull(out, diced ? std::optional(answers.damage.diceCount) : std::nullopt);
  out.text(",\"modifier\":");
  int32OrNull(out, diced ? std::optional(answers.damage.modifier) : std::nullopt);
}

void answersAfterDamage(Output& out, const HitAnswers& answers) {
  out.text("},\"aimPoints\":{\"answer\":");
  out.number(answers.aimPointsAnswer);
  out.text(",\"woundDie\":");
  out.number(answers.woundDie);
  out.text("},\"quickAttack\":");
  out.number(answers.quickAttackChoice);
  out.text(",\"strength\":");
  out.number(answers.strength);
  out.text(",\"toughness\":");
  out.number(answers.toughness);
  out.text("}");
}

}  // namespace

void answers(Output& out, const HitAnswers& answers) {
  answersWithout(out, answers);
  answersAfterDamage(out, answers);
}

void answers(Output& out, const HitAnswers& answers, std::optional<std::int64_t> damageDiceSum) {
  answersWithout(out, answers);
  out.text(",\"diceSum\":");
  wholeOrNull(out, damageDiceSum);
  answersAfterDamage(out, answers);
}

}  // namespace skada::json
