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

// The game master's own dice, whoever asks them: each roll's prompt in the game's dice notation
// and its range. Where the answer comes from is the asker's; when none comes the source stops,
// and asks nothing more.
class OwnDice : public Chance {
 public:
  void beginLocation() override {}  // nothing is rolled until a draw decides something
  int areaDraw() override { return tenSided("träffområde"); }
  int subAreaDraw() override { return tenSided("delområde"); }
  int woundRoll(std::int32_t woundDie, WoundRollNumber which) override;
  int organDraw() override { return tenSided("organ"); }
  std::int64_t openDice(std::int64_t count, std::string_view purpose) override;

 protected:
  // The answer to `prompt`, from `lowest` to `highest` (one outside them is the asker's to refuse
  // with `outsideNotice`); false when no answer comes.
  virtual bool answer(std::string_view prompt, std::int64_t lowest, std::int64_t highest,
                      std::string_view outsideNotice, std::int64_t& answer) = 0;

 private:
  // A T10 read as a draw: faces 1 to 9 are themselves, the ten is draw 0.
  int tenSided(std::string_view purpose);
  // Starts the prompt "Slå <dice> för <purpose>" in prompt_; the caller adds the rest.
  void beginPrompt(std::string_view dice, std::int64_t count, std::string_view purpose);
  // The answer to prompt_ from `lowest` to `highest`; when none comes the source stops and the
  // answer is `lowest`, which nothing reads.
  std::int64_t answerBetween(std::int64_t lowest, std::int64_t highest,
                             std::string_view outsideNotice = kNotANumberNotice);

  std::string prompt_;
  std::string outsideNotice_;
};

// Own dice asked at the console.
class ManualChance final : public OwnDice {
 public:
  explicit ManualChance(Console& console) : dialogue_(console) {}

 private:
  bool answer(std::string_view prompt, std::int64_t lowest, std::int64_t highest, std::string_view outsideNotice,
              std::int64_t& answer) override {
    return dialogue_.askBetween(prompt, lowest, highest, answer, outsideNotice);
  }

  Dialogue dialogue_;
};

}  // namespace skada
