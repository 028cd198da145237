#include "dialogue/manual_dice.hpp"

#include <charconv>
#include <limits>

namespace skada {

namespace {

void appendNumber(std::string& text, std::int64_t number) {
  char digits[24];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
  (void)error;  // 24 places hold every 64-bit number
  text.append(digits, end);
}

}  // namespace

void OwnDice::beginPrompt(std::string_view dice, std::int64_t count, std::string_view purpose) {
  prompt_.assign("Slå ");
  prompt_.append(dice);
  appendNumber(prompt_, count);
  if (dice == "OB") prompt_.append("T6");
  prompt_.append(" för ");
  prompt_.append(purpose);
}

std::int64_t OwnDice::answerBetween(std::int64_t lowest, std::int64_t highest, std::string_view outsideNotice) {
  std::int64_t given = lowest;
  if (!stopped() && !answer(prompt_, lowest, highest, outsideNotice, given)) stop();
  return given;
}

int OwnDice::tenSided(std::string_view purpose) {
  if (stopped()) return 0;
  beginPrompt("T", 10, purpose);
  prompt_.append(": ");
  return int(answerBetween(1, 10) % 10);
}

int OwnDice::woundRoll(std::int32_t woundDie, WoundRollNumber which) {
  if (stopped()) return 1;
  // A negative die d rolls 1 to -d, as the drawn roll does.
  const std::int64_t sides = woundDie < 0 ? -std::int64_t(woundDie) : std::int64_t(woundDie);
  beginPrompt("T", sides, "sår ");
  appendNumber(prompt_, which.number);
  prompt_.append(" av ");
  appendNumber(prompt_, which.of);
  prompt_.append(": ");
  // The seam's rolls are ints: a die of 2^31 sides (only -2^31 has one) stops a face short.
  const std::int64_t highest = sides < std::numeric_limits<int>::max() ? sides : std::numeric_limits<int>::max();
  return int(answerBetween(1, highest));
}

std::int64_t OwnDice::openDice(std::int64_t count, std::string_view purpose) {
  if (count <= 0 || stopped()) return 0;  // no dice, nothing to roll
  beginPrompt("OB", count, purpose);
  prompt_.append(": ");
  // Every open-ended die counts at least 1: a six is rolled again as two dice. A total outside
  // its range is refused with a notice that names the range.
  outsideNotice_.assign("Svara med ett heltal från ");
  appendNumber(outsideNotice_, count);
  outsideNotice_.append(" till ");
  appendNumber(outsideNotice_, kMostOpenDiceTotal);
  outsideNotice_.append(".\n");
  return answerBetween(count, kMostOpenDiceTotal, outsideNotice_);
}

}  // namespace skada
