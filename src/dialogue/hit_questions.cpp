#include "dialogue/hit_questions.hpp"

#include <array>
#include <string>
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
constexpr std::array<std::string_view, 2> kArmourMenu = {"1: Ja\n", "2: Nej\n"};
constexpr std::array<std::string_view, 2> kAimPointsMenu = {"1: Utan målpunkter.\n", "2: Med målpunkter.\n"};
constexpr std::array<std::string_view, 2> kQuickAttackMenu = {"1. Använder inte kvickt anfall eller liknande.\n",
                                                              "2. Använder kvickt anfall eller liknande.\n"};

// The screen cleared where the dialogue clears it: at the console as its terminal does, for given
// answers not at all, as on a pipe.
void clearScreen(Dialogue& dialogue) { dialogue.console().clearScreen(); }
void clearScreen(GivenAnswers&) {}

template <typename Asker>
bool askAreaMenu(Asker& dialogue, bool asksArea, std::optional<BodyArea>& typedArea) {
  clearScreen(dialogue);
  typedArea.reset();
  if (!asksArea) return true;
  BodyArea area = 0;
  if (!dialogue.ask(kAreaMenu, area)) return false;
  typedArea = area;
  return true;
}

// The location menu's answer leads to a roll or to the sub-area; an answer it does not know is
// the sub-area itself.
template <typename Asker>
bool askLocation(Asker& dialogue, LocationAnswer& location) {
  std::int32_t answer = 0;
  if (!dialogue.ask(kLocationMenu, answer)) return false;
  switch (answer) {
    case 1:
    case 2:
    case 3:
    case 4:
      location = {
          .rolled = true, .rollMode = answer - 1, .typedArea = std::nullopt, .subArea = 0, .menuAnswer = answer};
      return askAreaMenu(dialogue, answer == 4, location.typedArea);
    case 5:
      location = {.rolled = false, .rollMode = 0, .typedArea = std::nullopt, .subArea = 0, .menuAnswer = answer};
      return dialogue.ask({"Skriv in delområde: "}, location.subArea);
    default:
      location = {.rolled = false, .rollMode = 0, .typedArea = std::nullopt, .subArea = answer, .menuAnswer = answer};
      return true;
  }
}

// The armour answer leads to the absorption; an answer it does not know is the absorption.
// The question names the struck sub-area, or, where a simulation rolls it for every hit, says so.
// The answer goes into `answer`, what it leads to into `absorption`.
template <typename Asker>
bool askAbsorption(Asker& dialogue, std::optional<SubArea> struck, std::int32_t& answer, std::int32_t& absorption) {
  const std::string question = armourQuestion(struck);
  const std::array<std::string_view, 3> prompt = {question, kArmourMenu[0], kArmourMenu[1]};
  const bool answered = dialogue.ask(prompt, answer);
  if (!answered) return false;
  clearScreen(dialogue);
  absorption = answer == 2 ? 0 : answer;
  if (answer == 1 && !dialogue.ask({"Absorbering: "}, absorption)) return false;
  clearScreen(dialogue);
  return true;
}

// The typed damage; at 0 or below the dice count and the modifier are asked too.
template <typename Asker>
bool askDamage(Asker& dialogue, DamageAnswer& damage) {
  std::int32_t typed = 0;
  if (!dialogue.ask({"Skriv in din skada (0 = slump): "}, typed)) return false;
  damage = {.typed = typed, .diceCount = 0, .modifier = 0};
  if (typed > 0) return true;
  return dialogue.ask({"Skriv in antalet tärningar : "}, damage.diceCount) &&
         dialogue.ask({"Skriv in modifiering : "}, damage.modifier);
}

// The aim-points answer leads to the wound die; an answer it does not know is the wound die.
template <typename Asker>
bool askWoundDie(Asker& dialogue, std::int32_t& answer, std::int32_t& woundDie) {
  if (!dialogue.ask(kAimPointsMenu, answer)) return false;
  woundDie = answer == 1 ? 10 : answer == 2 ? 6 : answer;
  return true;
}

// The draws of a single consultation, made as the answers call for them.
// The location is kept in the hit as soon as it is known, so that a dialogue that ends at the
// armour question has it. A location already known is taken as it is.
struct DrawAsAsked {
  Chance& chance;
  HitLocation& location;
  const HitLocation* known;
  DamageRoll rolledDamage;

  // The sub-area the armour question names: the struck one.
  bool located(const HitAnswers& answers, std::optional<SubArea>& named) {
    location = known != nullptr ? *known : locateHit(chance, answers);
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

template <typename Asker, typename Draws>
bool askHitWith(Asker& dialogue, Draws& draws, HitAnswers& answers, const KnownDefender* known = nullptr) {

  if (!dialogue.ask(kDamageTypeMenu, answers.damageType)) return false;
  clearScreen(dialogue);

  const DamageType* type = damageTypeNumbered(answers.damageType);
  if (type != nullptr && type->asksLethal) {
    if (!dialogue.ask(kLethalMenu, answers.lethalChoice)) return false;
    clearScreen(dialogue);
  }

  if (!askLocation(dialogue, answers.location)) return false;
  std::optional<SubArea> named;
  if (!draws.located(answers, named)) return false;
  clearScreen(dialogue);

  const std::optional<std::int32_t> stored =
      known != nullptr && named && isSubArea(*named) ? known->absorption[std::size_t(bodyAreaOf(*named) - 1)]
                                                     : std::nullopt;
  if (stored) {  // as if the game master had answered yes and typed it
    answers.armourAnswer = 1;
    answers.absorption = *stored;
  } else if (!askAbsorption(dialogue, named, answers.armourAnswer, answers.absorption)) {
    return false;
  }
  if (!askDamage(dialogue, answers.damage) || !draws.damageAnswered(answers)) return false;
  if (!askWoundDie(dialogue, answers.aimPointsAnswer, answers.woundDie)) return false;
  clearScreen(dialogue);

  if (!dialogue.ask(kQuickAttackMenu, answers.quickAttackChoice)) return false;
  clearScreen(dialogue);

  if (known != nullptr) {
    answers.strength = known->strength;
    answers.toughness = known->toughness;
  } else if (!dialogue.ask({"Försvararens styrka: "}, answers.strength) ||
      !dialogue.ask({"Försvararens tålighet: "}, answers.toughness)) {
    return false;
  }
  clearScreen(dialogue);
  clearScreen(dialogue);
  return true;
}

template <typename Asker>
bool askAndDraw(Asker& dialogue, Chance& chance, ConsultedHit& hit, const KnownDefender* known,
                const HitLocation* located = nullptr) {
  DrawAsAsked draws{.chance = chance, .location = hit.location, .known = located, .rolledDamage = {}};
  if (!askHitWith(dialogue, draws, hit.answers, known)) return false;
  hit.damageDiceSum = draws.rolledDamage.diceSum;
  hit.totalDamage = afterQuickAttack(draws.rolledDamage.damage, hit.answers.quickAttackChoice);
  return true;
}

}  // namespace

HitMenus hitMenus() {
  return {.damageType = kDamageTypeMenu,
          .lethal = kLethalMenu,
          .location = kLocationMenu,
          .area = kAreaMenu,
          .armour = kArmourMenu,
          .aimPoints = kAimPointsMenu,
          .quickAttack = kQuickAttackMenu};
}

std::string armourQuestion(std::optional<SubArea> struck) {
  if (!struck) return "Finns det någon rustning på området? Det slumpas för varje träff.\n";
  std::string question = "Finns det någon rustning på område ";
  question.append(subAreaName(*struck));
  question.append("?\n");
  return question;
}

bool askBodyArea(Dialogue& dialogue, bool askArea, std::optional<BodyArea>& typedArea) {
  return askAreaMenu(dialogue, askArea, typedArea);
}

bool askAndDrawHit(Dialogue& dialogue, Chance& chance, ConsultedHit& hit) {
  return askAndDraw(dialogue, chance, hit, nullptr);
}

bool askAndDrawHit(Dialogue& dialogue, Chance& chance, ConsultedHit& hit, const KnownDefender& known) {
  return askAndDraw(dialogue, chance, hit, &known);
}

bool askHitToDrawEachTime(Dialogue& dialogue, HitAnswers& answers) {
  DrawEachTime draws;
  return askHitWith(dialogue, draws, answers);
}

bool GivenAnswers::ask(std::span<const std::string_view> prompt, std::int32_t& answer) {
  for (std::string_view piece : prompt) out_.text(piece);
  if (answers_.empty()) return false;
  answer = answers_.front();
  answers_ = answers_.subspan(1);
  return true;
}

bool askAndDrawHit(GivenAnswers& given, Chance& chance, ConsultedHit& hit, const HitLocation* located) {
  return askAndDraw(given, chance, hit, nullptr, located);
}

bool askHitToDrawEachTime(GivenAnswers& given, HitAnswers& answers) {
  DrawEachTime draws;
  return askHitWith(given, draws, answers);
}

}  // namespace skada
