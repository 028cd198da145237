#include "consultation/consultation.hpp"

#include <array>
#include <cstdint>
#include <string_view>

#include "consultation/dialogue.hpp"
#include "consultation/knockback.hpp"
#include "location/hit_location.hpp"
#include "location/sub_areas.hpp"
#include "wounds/console_report.hpp"
#include "wounds/resolvers.hpp"

namespace skada {

namespace {

constexpr std::array<std::string_view, 3> kDamageTypeMenu = {"1: Huggskada \n", "2: Krossskada \n", "3: Stickskada \n"};
constexpr std::array<std::string_view, 2> kLethalMenu = {"1: Använder inte dödande anfall.\n",
                                                         "2: Använder dödande anfall.\n"};
constexpr std::array<std::string_view, 5> kLocationMenu = {"1: Slumpa normalt\n", "2: Slumpa högt\n",
                                                           "3: Slumpa lågt\n", "4: Välj träffområde\n",
                                                           "5: Välj delområde\n"};
constexpr std::array<std::string_view, 2> kAimPointsMenu = {"1: Utan målpunkter.\n", "2: Med målpunkter.\n"};
constexpr std::array<std::string_view, 2> kQuickAttackMenu = {"1. Använder inte kvickt anfall eller liknande.\n",
                                                              "2. Använder kvickt anfall eller liknande.\n"};

// The location menu's answer leads to a roll or to the sub-area; an answer it does not know is
// the sub-area itself.
LocationAnswer askLocation(Dialogue& dialogue) {
  std::int32_t answer = dialogue.ask(kLocationMenu);
  switch (answer) {
    case 1:
    case 2:
    case 3: return {true, answer - 1, askBodyArea(dialogue, false), 0};
    case 4: return {true, 3, askBodyArea(dialogue, true), 0};
    case 5: return {false, 0, std::nullopt, dialogue.ask({"Skriv in delområde: "})};
    default: return {false, 0, std::nullopt, answer};
  }
}

// The armour answer leads to the absorption; an answer it does not know is the absorption.
// The question names the struck sub-area, or, where a simulation rolls it for every hit, says so.
std::int32_t askAbsorption(Dialogue& dialogue, std::optional<SubArea> struck) {
  Console& console = dialogue.console();
  std::int32_t answer =
      struck ? dialogue.ask({"Finns det någon rustning på område ", subAreaName(*struck), "?\n", "1: Ja\n", "2: Nej\n"})
             : dialogue.ask({"Finns det någon rustning på området? Det slumpas för varje träff.\n", "1: Ja\n",
                             "2: Nej\n"});
  console.clearScreen();
  std::int32_t absorption = answer;
  if (answer == 1) absorption = dialogue.ask({"Absorbering: "});
  if (answer == 2) absorption = 0;
  console.clearScreen();
  return absorption;
}

// The typed damage; at 0 or below the dice count and the modifier are asked too.
DamageAnswer askDamage(Dialogue& dialogue) {
  DamageAnswer damage;
  damage.typed = dialogue.ask({"Skriv in din skada (0 = slump): "});
  if (damage.typed > 0) return damage;
  damage.diceCount = dialogue.ask({"Skriv in antalet tärningar : "});
  damage.modifier = dialogue.ask({"Skriv in modifiering : "});
  return damage;
}

// The aim-points answer leads to the wound die; an answer it does not know is the wound die.
std::int32_t askWoundDie(Dialogue& dialogue) {
  std::int32_t answer = dialogue.ask(kAimPointsMenu);
  if (answer == 1) return 10;
  if (answer == 2) return 6;
  return answer;
}

}  // namespace

AskedHit askHit(Dialogue& dialogue, Chance* drawNow) {
  Console& console = dialogue.console();
  AskedHit hit;
  HitAnswers& answers = hit.answers;

  answers.damageType = dialogue.ask(kDamageTypeMenu);
  console.clearScreen();

  if (answers.damageType == 1) {
    answers.lethalChoice = dialogue.ask(kLethalMenu);
    console.clearScreen();
  }

  answers.location = askLocation(dialogue);
  if (drawNow != nullptr) hit.subArea = locateHit(*drawNow, answers);
  console.clearScreen();

  // Without the draws the question names the sub-area only where it is known before the roll:
  // typed, or the one sub-area of a typed body area (the chest).
  std::optional<SubArea> named = hit.subArea;
  if (drawNow == nullptr) {
    const LocationAnswer& location = answers.location;
    named = location.rolled ? (location.typedArea ? onlySubAreaOf(*location.typedArea) : std::nullopt)
                            : std::optional(location.subArea);
  }
  answers.absorption = askAbsorption(dialogue, named);

  answers.damage = askDamage(dialogue);
  if (drawNow != nullptr) hit.totalDamage = rollDamage(*drawNow, answers.damage);

  answers.woundDie = askWoundDie(dialogue);
  console.clearScreen();

  answers.quickAttackChoice = dialogue.ask(kQuickAttackMenu);
  hit.totalDamage = afterQuickAttack(hit.totalDamage, answers.quickAttackChoice);
  console.clearScreen();

  answers.strength = dialogue.ask({"Försvararens styrka: "});
  answers.toughness = dialogue.ask({"Försvararens tålighet: "});
  console.clearScreen();
  console.clearScreen();
  return hit;
}

void reportHit(Output& out, Chance& chance, const AskedHit& hit) {
  const HitAnswers& answers = hit.answers;
  std::int64_t reducedDamage = hit.totalDamage - answers.absorption;

  out.text("Delområde : ");
  out.text(subAreaName(hit.subArea));
  out.text("\nTotal skada: ");
  out.number(hit.totalDamage);
  out.text("\nReducerad skada: ");
  out.number(reducedDamage);
  out.text("\n");

  ConsoleWoundReport report(out);
  resolveWound({chance, report}, answers.damageType, hit.subArea, reducedDamage, answers.woundDie, answers.strength,
               answers.lethalChoice);

  printKnockback(out, knockback(hit.totalDamage, answers.strength, answers.toughness));
  out.text("Kom ihåg utmattning! \n");
}

ConsultationEnd runConsultation(Console& console, Chance& chance) {
  Dialogue dialogue(console);
  try {
    AskedHit hit = askHit(dialogue, &chance);
    reportHit(console.out, chance, hit);
  } catch (const InputEnded&) {
    return ConsultationEnd::inputEnded;
  }
  console.out.flush();
  return ConsultationEnd::done;
}

}  // namespace skada
