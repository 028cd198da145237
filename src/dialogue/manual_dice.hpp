// The game master's own dice: every chance element is asked at the moment it would be drawn, in
// the game's dice notation (T10 a ten-sided die, OB3T6 the total of three open-ended dice). When
// the input ends at a roll the source stops, and asks nothing more.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/dialogue.hpp"
#include "rules/chance.hpp"

namespace skada {

class ManualChance final : public Chance {
 public:
  explicit ManualChance(Console& console) : dialogue_(console) {}

  void beginLocation() override {}  // nothing is rolled until a draw decides something
  int areaDraw() override { return tenSided("träffområde"); }
  int subAreaDraw() override { return tenSided("delområde"); }
  int woundRoll(std::int32_t woundDie, WoundRollNumber which) override;
  int organDraw() override { return tenSided("organ"); }
  std::int64_t openDice(std::int64_t count, std::string_view purpose) override;

 private:
  // A T10 read as a draw: faces 1 to 9 are themselves, the ten is draw 0.
  int tenSided(std::string_view purpose);
  // Starts the prompt "Slå <dice> för <purpose>" in prompt_; the caller adds the rest.
  void beginPrompt(std::string_view dice, std::int64_t count, std::string_view purpose);
  // The answer to prompt_ from `lowest` to `highest`, an answer outside them refused with
  // `outsideNotice`; at the end of input the source stops and the answer is `lowest`, which
  // nothing reads.
  std::int64_t answerBetween(std::int64_t lowest, std::int64_t highest,
                             std::string_view outsideNotice = kNotANumberNotice);

  Dialogue dialogue_;
  std::string prompt_;
  std::string outsideNotice_;
};

}  // namespace skada
