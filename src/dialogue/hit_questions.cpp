#include "dialogue/hit_questions.hpp"

#include <array>
#include <string_view>

#include "rules/damage_types.hpp"
#include "rules/hit_location.hpp"
#include "rules/resolve_hit.hpp"
#include "rules/sub_areas.hpp"

namespace skada {

namespace {

constexpr std::array<std::string_view, kDamageTypes.size()> kDamageTypeMenu = [] {
  std::array<std::string_view, kDamageTypes.size()> menu{};
  for (std::size_t i = 0; i < kDamageTypes.size(); ++i) menu[i] = kDamageTypes[i].menuText;
  return menu;
}();
constexpr std::array<std::string_view, 2> kLethalMenu = {"1: Använder inte dödande anfall.\n",
                                                         "2: Använder dödande anfall.\n"};
constexpr std::array<std::string_view, 5> kLocationMenu = {"1: Slumpa normalt\n", "2: Slumpa högt\n",
                                                           "3: Slumpa lågt\n", "4: Välj träffområde\n",
                                                           "5: Välj delområde\n"};
constexpr std::array<std::string_view, 7> kAreaMenu = {
    "1: Huvud \n", "2: Vänster arm \n", "3: Höger arm \n", "4: Bröstkorg \n",
    "5: Buk \n",   "6: Vänster ben \n", "7: Höger ben \n",
};
// Each line of the area menu names its body area as the rules do: "N: <name> \n".
constexpr bool areaMenuNamesTheBodyAreas() {
  for (BodyArea area = body::kFirst; area <= body::kLast; ++area) {
    const std::string_view line = kAreaMenu[std::size_t(area - 1)];
    if (line.size() < 5 || line[0] != char('0' + area) || line.substr(1, 2) != ": " ||
        line.substr(3, line.size() - 5) != bodyAreaName(area) || !line.ends_with(" \n")) {
      return false;
    }
  }
  return true;
}
static_assert(areaMenuNamesTheBodyAreas());
constexpr std::array<std::string_view, 2> kAimPointsMenu = {"1: Utan målpunkter.\n", "2: Med målpunkter.\n"};
constexpr std::array<std::string_view, 2> kQuickAttackMenu = {"1. Använder inte kvickt anfall eller liknande.\n",
                                                              "2. Använder kvickt anfall eller liknande.\n"};

// The location menu's answer leads to a roll or to the sub-area; an answer it does not know is
// the sub-area itself.
std::optional<LocationAnswer> askLocation(Dialogue& dialogue) {
  const std::optional<std::int32_t> answer = dialogue.ask(kLocationMenu);
  if (!answer) return std::nullopt;
  switch (*answer) {
    case 1:
    case 2:
    case 3:
    case 4: {
      LocationAnswer location{
          .rolled = true, .rollMode = *answer - 1, .typedArea = std::nullopt, .subArea = 0, .menuAnswer = *answer};
      if (!askBodyArea(dialogue, *answer == 4, location.typedArea)) return std::nullopt;
      return location;
    }
    case 5: {
      const std::optional<std::int32_t> typed = dialogue.ask({"Skriv in delområde: "});
      if (!typed) return std::nullopt;
      return LocationAnswer{
          .rolled = false, .rollMode = 0, .typedArea = std::nullopt, .subArea = *typed, .menuAnswer = *answer};
    }
    default:
      return LocationAnswer{
          .rolled = false, .rollMode = 0, .typedArea = std::nullopt, .subArea = *answer, .menuAnswer = *answer};
  }
}

// The armour answer leads to the absorption; an answer it does not know is the absorption.
// The question names the struck sub-area, or, where a simulation rolls it for every hit, says so.
// Both answers go into `answers`; false when the input ended.
bool askAbsorption(Dialogue& dialogue, std::optional<SubArea> struck, HitAnswers& answers) {
  Console& console = dialogue.console();
  const std::optional<std::int32_t> answer =
      struck ? dialogue.ask({"Finns det någon rustning på område ", subAreaName(*struck), "?\n", "1: Ja\n", "2: Nej\n"})
             : dialogue.ask({"Finns det någon rustning på området? Det slumpas för varje träff.\n", "1: Ja\n",
                             "2: Nej\n"});
  if (!answer) return false;
  answers.armourAnswer = *answer;
  console.clearScreen();
  std::optional<std::int32_t> absorption = answer;
  if (*answer == 1) absorption = dialogue.ask({"Absorbering: "});
  if (*answer == 2) absorption = 0;
  if (!absorption) return false;
  answers.absorption = *absorption;
  console.clearScreen();
  return true;
}

// The typed damage; at 0 or below the dice count and the modifier are asked too.
std::optional<DamageAnswer> askDamage(Dialogue& dialogue) {
  const std::optional<std::int32_t> typed = dialogue.ask({"Skriv in din skada (0 = slump): "});
  if (!typed) return std::nullopt;
  if (*typed > 0) return DamageAnswer{.typed = *typed};
  const std::optional<std::int32_t> diceCount = dialogue.ask({"Skriv in antalet tärningar : "});
  if (!diceCount) return std::nullopt;
  const std::optional<std::int32_t> modifier = dialogue.ask({"Skriv in modifiering : "});
  if (!modifier) return std::nullopt;
  return DamageAnswer{.typed = *typed, .diceCount = *diceCount, .modifier = *modifier};
}

// The aim-points answer leads to the wound die; an answer it does not know is the wound die.
// Both go into `answers`; false when the input ended.
bool askWoundDie(Dialogue& dialogue, HitAnswers& answers) {
  const std::optional<std::int32_t> answer = dialogue.ask(kAimPointsMenu);
  if (!answer) return false;
  answers.aimPointsAnswer = *answer;
  answers.woundDie = *answer == 1 ? 10 : *answer == 2 ? 6 : *answer;
  return true;
}

// The draws of a single consultation, made as the answers call for them.
struct DrawAsAsked {
  Chance& chance;
  HitLocation location;
  DamageRoll rolledDamage;

  // The sub-area the armour question names: the struck one.
  bool located(const HitAnswers& answers, std::optional<SubArea>& named) {
    location = locateHit(chance, answers);
    named = location.subArea;
    return !chance.stopped();
  }
  bool damageAnswered(const HitAnswers& answers) {
    rolledDamage = rollDamage(chance, answers.damage);
    return !chance.stopped();
  }
};

// A simulation draws afresh for every hit, after the dialogue.
struct DrawEachTime {
  // The armour question names the sub-area only where it is known before the roll: typed, or the
  // one sub-area of a typed body area (the chest).
  bool located(const HitAnswers& answers, std::optional<SubArea>& named) {
    const LocationAnswer& location = answers.location;
    named = location.rolled ? (location.typedArea ? onlySubAreaOf(*location.typedArea) : std::nullopt)
                            : std::optional(location.subArea);
    return true;
  }
  bool damageAnswered(const HitAnswers&) { return true; }
};

template <typename Draws>
std::optional<HitAnswers> askHitWith(Dialogue& dialogue, Draws& draws) {
  Console& console = dialogue.console();
  HitAnswers answers;

  const std::optional<std::int32_t> damageType = dialogue.ask(kDamageTypeMenu);
  if (!damageType) return std::nullopt;
  answers.damageType = *damageType;
  console.clearScreen();

  const DamageType* type = damageTypeNumbered(answers.damageType);
  if (type != nullptr && type->asksLethal) {
    const std::optional<std::int32_t> lethal = dialogue.ask(kLethalMenu);
    if (!lethal) return std::nullopt;
    answers.lethalChoice = *lethal;
    console.clearScreen();
  }

  const std::optional<LocationAnswer> location = askLocation(dialogue);
  if (!location) return std::nullopt;
  answers.location = *location;
  std::optional<SubArea> named;
  if (!draws.located(answers, named)) return std::nullopt;
  console.clearScreen();

  if (!askAbsorption(dialogue, named, answers)) return std::nullopt;

  const std::optional<DamageAnswer> damage = askDamage(dialogue);
  if (!damage) return std::nullopt;
  answers.damage = *damage;
  if (!draws.damageAnswered(answers)) return std::nullopt;

  if (!askWoundDie(dialogue, answers)) return std::nullopt;
  console.clearScreen();

  const std::optional<std::int32_t> quickAttack = dialogue.ask(kQuickAttackMenu);
  if (!quickAttack) return std::nullopt;
  answers.quickAttackChoice = *quickAttack;
  console.clearScreen();

  const std::optional<std::int32_t> strength = dialogue.ask({"Försvararens styrka: "});
  if (!strength) return std::nullopt;
  answers.strength = *strength;
  const std::optional<std::int32_t> toughness = dialogue.ask({"Försvararens tålighet: "});
  if (!toughness) return std::nullopt;
  answers.toughness = *toughness;
  console.clearScreen();
  console.clearScreen();
  return answers;
}

}  // namespace

bool askBodyArea(Dialogue& dialogue, bool askArea, std::optional<BodyArea>& typedArea) {
  dialogue.console().clearScreen();
  typedArea.reset();
  if (!askArea) return true;
  const std::optional<std::int32_t> area = dialogue.ask(kAreaMenu);
  typedArea = area;
  return area.has_value();
}

std::optional<ConsultedHit> askAndDrawHit(Dialogue& dialogue, Chance& chance) {
  DrawAsAsked draws{.chance = chance, .location = {}, .rolledDamage = {}};
  const std::optional<HitAnswers> answers = askHitWith(dialogue, draws);
  if (!answers) return std::nullopt;
  return ConsultedHit{.answers = *answers,
                      .location = draws.location,
                      .damageDiceSum = draws.rolledDamage.diceSum,
                      .totalDamage = afterQuickAttack(draws.rolledDamage.damage, answers->quickAttackChoice)};
}

std::optional<HitAnswers> askHitToDrawEachTime(Dialogue& dialogue) {
  DrawEachTime draws;
  return askHitWith(dialogue, draws);
}

}  // namespace skada
