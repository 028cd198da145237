// The game master's own dice: every chance element is asked at the moment it would be drawn, in
// the game's dice notation (T10 a ten-sided die, OB3T6 the total of three open-ended dice).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "consultation/dialogue.hpp"
#include "dice/chance.hpp"

namespace skada {

class ManualChance final : public Chance {
 public:
  explicit ManualChance(Console& console) : dialogue_(console) {}

  void beginLocation() override {}  // nothing is rolled until a draw decides something
  int areaDraw() override { return tenSided("träffområde"); }
  int subAreaDraw() override { return tenSided("delområde"); }
  int woundRoll(std::int32_t woundDie, WoundRollNumber which) override;
  // One roll at a time, so that each roll's wound is printed before the next roll is asked.
  std::size_t rollWounds(std::int32_t woundDie, WoundRollNumber first, std::span<int> rolls, std::uint32_t) override {
    rolls[0] = woundRoll(woundDie, first);
    return 1;
  }
  int organDraw() override { return tenSided("organ"); }
  std::int64_t openDice(std::int64_t count, std::string_view purpose) override;

 private:
  // A T10 read as a draw: faces 1 to 9 are themselves, the ten is draw 0.
  int tenSided(std::string_view purpose);
  // Starts the prompt "Slå <dice> för <purpose>" in prompt_; the caller adds the rest.
  void beginPrompt(std::string_view dice, std::int64_t count, std::string_view purpose);

  Dialogue dialogue_;
  std::string prompt_;
  std::string outsideNotice_;
};

}  // namespace skada
