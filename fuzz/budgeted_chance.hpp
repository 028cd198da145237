// The fuzz harness's chance: every chance element of another source, counted against a budget.
// Past the budget the run ends, so no input, whatever its numbers, makes a run longer than the
// budget's worth of draws and the report they print. The damage dice are noted, so the harness
// can work out the total damage itself.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "rules/chance.hpp"

namespace skada::fuzzing {

class BudgetedChance final : public Chance {
 public:
  // How a chance element is charged: by the draws it makes, or, where each one is a typed
  // answer (the game master's own dice), one apiece, however many dice it sums.
  enum class Charge { byDraws, byAnswers };

  BudgetedChance(Chance& inner, std::int64_t budget, Charge charge)
      : inner_(inner), left_(budget), byAnswers_(charge == Charge::byAnswers) {}

  // Whether the run was ended for its budget rather than by its input.
  bool spent() const { return spent_; }
  // The last total of the damage dice, if any were rolled.
  std::optional<std::int64_t> damageDice() const { return damageDice_; }

  void beginLocation() override {
    if (spend(2)) inner_.beginLocation();
  }
  int areaDraw() override { return stopped() ? 0 : passOn(inner_.areaDraw()); }
  int subAreaDraw() override { return stopped() ? 0 : passOn(inner_.subAreaDraw()); }
  int woundRoll(std::int32_t woundDie, WoundRollNumber which) override {
    return spend(1) ? passOn(inner_.woundRoll(woundDie, which)) : 1;
  }
  int organDraw() override { return spend(1) ? passOn(inner_.organDraw()) : 0; }
  // Charged a draw a die before they are rolled: a die draws one and a half times on average.
  std::int64_t openDice(std::int64_t count, std::string_view purpose) override {
    if (!spend(byAnswers_ ? 1 : std::max<std::int64_t>(count, 0))) return 0;
    const std::int64_t total = passOn(inner_.openDice(count, purpose));
    if (purpose == "skadan") damageDice_ = total;
    return total;
  }

 private:
  // The one place a run is stopped for its budget: the way the end of the input stops it. False
  // when the draws are not made.
  bool spend(std::int64_t draws) {
    if (stopped()) return false;
    if (draws > left_) {
      spent_ = true;
      stop();
      return false;
    }
    left_ -= draws;
    return true;
  }
  // The inner source's value, and its stop (the game master's input ended) as this one's.
  template <typename Value>
  Value passOn(Value value) {
    if (inner_.stopped()) stop();
    return value;
  }

  Chance& inner_;
  std::int64_t left_;
  bool byAnswers_;
  bool spent_ = false;
  std::optional<std::int64_t> damageDice_;
};

}  // namespace skada::fuzzing
