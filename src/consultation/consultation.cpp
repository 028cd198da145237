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

// The location menu's answer leads to the sub-area; an answer it does not know is the sub-area.
SubArea askLocation(Dialogue& dialogue, Chance& chance, DamageType damageType) {
  std::int32_t answer = dialogue.ask(kLocationMenu);
  switch (answer) {
    case 1:
    case 2:
    case 3: return rollHitLocation(dialogue, chance, damageType, answer - 1, false);
    case 4: return rollHitLocation(dialogue, chance, damageType, 3, true);
    case 5: return dialogue.ask({"Skriv in delområde: "});
    default: return answer;
  }
}

// The armour answer leads to the absorption; an answer it does not know is the absorption.
std::int32_t askAbsorption(Dialogue& dialogue, SubArea subArea) {
  Console& console = dialogue.console();
  std::int32_t answer = dialogue.ask({"Finns det någon rustning på område ", subAreaName(subArea), "?\n", "1: Ja\n", "2: Nej\n"});
  console.clearScreen();
  std::int32_t absorption = answer;
  if (answer == 1) absorption = dialogue.ask({"Absorbering: "});
  if (answer == 2) absorption = 0;
  console.clearScreen();
  return absorption;
}

// The typed damage; at 0 or below, open-ended dice and a modifier are added to it.
std::int64_t askDamage(Dialogue& dialogue, Chance& chance) {
  std::int64_t totalDamage = dialogue.ask({"Skriv in din skada (0 = slump): "});
  if (totalDamage > 0) return totalDamage;
  std::int32_t diceCount = dialogue.ask({"Skriv in antalet tärningar : "});
  std::int32_t damageModifier = dialogue.ask({"Skriv in modifiering : "});
  totalDamage += chance.openDice(diceCount, "skadan");
  return totalDamage + damageModifier;
}

// The aim-points answer leads to the wound die; an answer it does not know is the wound die.
std::int32_t askWoundDie(Dialogue& dialogue) {
  std::int32_t answer = dialogue.ask(kAimPointsMenu);
  if (answer == 1) return 10;
  if (answer == 2) return 6;
  return answer;
}

void consult(Dialogue& dialogue, Chance& chance) {
  Console& console = dialogue.console();

  DamageType damageType = dialogue.ask(kDamageTypeMenu);
  console.clearScreen();

  std::int32_t lethalChoice = 0;  // not asked: no lethal attack
  if (damageType == 1) {
    lethalChoice = dialogue.ask(kLethalMenu);
    console.clearScreen();
  }

  SubArea subArea = askLocation(dialogue, chance, damageType);
  console.clearScreen();

  std::int32_t absorption = askAbsorption(dialogue, subArea);
  std::int64_t totalDamage = askDamage(dialogue, chance);

  std::int32_t woundDie = askWoundDie(dialogue);
  console.clearScreen();

  std::int32_t quickAttackChoice = dialogue.ask(kQuickAttackMenu);
  if (quickAttackChoice == 2) totalDamage /= 2;
  console.clearScreen();

  std::int32_t strength = dialogue.ask({"Försvararens styrka: "});
  std::int32_t toughness = dialogue.ask({"Försvararens tålighet: "});
  console.clearScreen();
  console.clearScreen();

  std::int64_t reducedDamage = totalDamage - absorption;

  Output& out = console.out;
  out.text("Delområde : ");
  out.text(subAreaName(subArea));
  out.text("\nTotal skada: ");
  out.number(totalDamage);
  out.text("\nReducerad skada: ");
  out.number(reducedDamage);
  out.text("\n");

  ConsoleWoundReport report(out);
  resolveWound({chance, report}, damageType, subArea, reducedDamage, woundDie, strength, lethalChoice);

  printKnockback(out, knockback(totalDamage, strength, toughness));
  out.text("Kom ihåg utmattning! \n");
}

}  // namespace

ConsultationEnd runConsultation(Console& console, Chance& chance) {
  Dialogue dialogue(console);
  try {
    consult(dialogue, chance);
  } catch (const InputEnded&) {
    return ConsultationEnd::inputEnded;
  }
  console.out.flush();
  return ConsultationEnd::done;
}

}  // namespace skada
