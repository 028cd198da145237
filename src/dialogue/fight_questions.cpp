/*
 * Puts the questions of a fight through a Dialogue and writes the answers into the caller's
 * variables or Combatant. A group of questions shares one cleared screen, while the menu of what
 * next is printed below what already stands there. As soon as a read finds the input ended, the
 * function returns false and asks nothing more. listNumber and nameRefusal neither print nor read:
 * they judge text already typed, as a number of the list or as a new name.
 */
#include "dialogue/fight_questions.hpp"

#include <charconv>
#include <system_error>

#include "console/columns.hpp"
#include "fight/stored_text.hpp"
#include "rules/sub_areas.hpp"

namespace skada {

bool askWhoIsStruck(Dialogue& dialogue, const std::string& screen, std::string& line) {
  Console& console = dialogue.console();
  console.clearScreen();
  console.out.text(screen);
  console.out.flush();
  return console.in.readLine(line, kLongestName);
}

std::optional<std::size_t> listNumber(const std::string& line) {
  std::size_t number = 0;
  if (line.size() > kLongestName) return std::nullopt;  // a line cut short is no number of the list
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number);
  // The number must take up the whole line: "12" gives 12, but "12a" stops before the a, and "-1"
  // or " 1" fails at once, since from_chars takes no minus for an unsigned type and skips no
  // spaces. A number too large for size_t comes back as an error.
  if (error == std::errc() && end == line.data() + line.size() && !line.empty()) return number;
  return std::nullopt;
}

std::string_view nameRefusal(std::string_view name) {
  switch (newNameFault(name)) {
    case TextFault::none: return {};
    case TextFault::empty: return "Skriv ett namn.\n";
    case TextFault::tooLong: return "Namnet är för långt: högst 64 byte.\n";
    case TextFault::controlCharacter: return "Namnet får inte innehålla styrtecken.\n";
    case TextFault::notUtf8: return "Namnet är inte giltig UTF-8.\n";
    case TextFault::invisibleCharacter: return "Namnet får inte innehålla osynliga tecken.\n";
    // Digits alone would be read by listNumber as a pick from the list, so they cannot name
    // anyone.
    case TextFault::onlyDigits: break;
  }
  return "Ett namn av bara siffror går inte: skriv ett nummer från listan eller ett namn.\n";
}

bool askDefender(Dialogue& dialogue, Combatant& c) {
  Console& console = dialogue.console();
  console.clearScreen();
  console.out.text(foldToColumns("Stridande: " + c.name + "\n"));
  if (!dialogue.ask({"Styrka: "}, c.strength) || !dialogue.ask({"Tålighet: "}, c.toughness)) return false;
  std::int32_t armour = 0;
  if (!dialogue.ask({"Spara rustningens absorbering per kroppsdel?\n", "1: Ja\n", "2: Nej\n"}, armour)) {
    return false;
  }
  // Emptied before the armour answer is looked at, so any answer but 1 leaves every area without a
  // stored value.
  c.absorption = {};
  if (armour != 1) return true;
  for (BodyArea area = body::kFirst; area <= body::kLast; ++area) {
    std::int64_t absorption = 0;
    const std::string prompt =
        "Absorbering på " + std::string(bodyAreaName(area)) + " (-1 = inget sparat, frågas vid träff): ";
    if (!dialogue.askBetween(prompt, -1, INT32_MAX, absorption)) return false;
    // Only -1 leaves the area empty; 0 is stored, as armour known to absorb nothing.
    if (absorption >= 0) c.absorption[std::size_t(area - 1)] = std::int32_t(absorption);
  }
  return true;
}

bool askDefenderAgain(Dialogue& dialogue, Combatant& c) {
  Console& console = dialogue.console();
  console.clearScreen();
  console.out.text(foldToColumns("Ändra " + c.name + ". En tom rad behåller värdet.\n"));
  // Copies in 64 bits, as askKeeping wants them; its 32-bit limits make the casts back lossless.
  // `c` gets both only once both are answered, whereas each absorption below is stored at once.
  std::int64_t strength = c.strength;
  std::int64_t toughness = c.toughness;
  if (!dialogue.askKeeping("Styrka (nu " + std::to_string(c.strength) + "): ", INT32_MIN, INT32_MAX, strength) ||
      !dialogue.askKeeping("Tålighet (nu " + std::to_string(c.toughness) + "): ", INT32_MIN, INT32_MAX,
                           toughness)) {
    return false;
  }
  c.strength = std::int32_t(strength);
  c.toughness = std::int32_t(toughness);
  for (BodyArea area = body::kFirst; area <= body::kLast; ++area) {
    auto& stored = c.absorption[std::size_t(area - 1)];
    // -1 stands in for an empty slot, so an empty line keeps it empty: nothing stored becomes -1
    // and then nullopt again, while a stored 3 stays 3 unless a new number is typed.
    std::int64_t absorption = stored ? *stored : -1;
    const std::string prompt = "Absorbering på " + std::string(bodyAreaName(area)) + " (nu " +
                               (stored ? std::to_string(*stored) : std::string("inget")) + ", -1 = inget sparat): ";
    if (!dialogue.askKeeping(prompt, -1, INT32_MAX, absorption)) return false;
    stored = absorption >= 0 ? std::optional(std::int32_t(absorption)) : std::nullopt;
  }
  return true;
}

bool askPick(Dialogue& dialogue, const std::string& screen, std::string_view question, std::size_t count,
             std::int64_t& number) {
  Console& console = dialogue.console();
  console.clearScreen();
  console.out.text(screen);
  return dialogue.askBetween(question, 0, std::int64_t(count), number);
}

bool askConfirm(Dialogue& dialogue, const std::string& question, std::string_view yes, bool& confirmed) {
  dialogue.console().clearScreen();
  std::int32_t answer = 0;
  if (!dialogue.ask({question, "1: ", yes, "\n2: Nej\n"}, answer)) return false;
  // Any whole number but 1 is a no; only an answer that is no number is asked again.
  confirmed = answer == 1;
  return true;
}

std::string whatNextMenu(const std::string& name) {
  constexpr std::string_view kUndo = "2: Ångra den senaste träffen mot ";
  // The name is cut to the columns kUndo leaves on the line. They are counted as shown, not in
  // bytes, since Å and ä take two bytes each in UTF-8.
  return "\nVad nu?\n1: En träff till\n" + std::string(kUndo) +
         cutToColumns(name, kScreenColumns - terminalColumns(kUndo)) +
         "\n3: Ändra en stridande\n4: Avsluta\n5: Ta bort en stridande\n6: Börja en ny strid (den här sparas)\n";
}

bool askWhatNext(Dialogue& dialogue, const std::string& name, WhatNext& next) {
  std::int32_t typed = 0;
  if (!dialogue.ask({whatNextMenu(name)}, typed)) return false;
  // Checked before the cast, which relies on the enumerators running from 1 to 6 without a gap: 5
  // becomes remove, 0 or 7 anotherHit.
  next = typed >= std::int32_t(WhatNext::anotherHit) && typed <= std::int32_t(WhatNext::newFight) ? WhatNext(typed)
                                                                                                   : WhatNext::anotherHit;
  return true;
}

}  // namespace skada
