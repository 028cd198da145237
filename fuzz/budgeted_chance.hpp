// The fuzz harness's chance: every chance element of another source, counted against a budget.
// Past the budget the run ends, so no input, whatever its numbers, makes a run longer than the
// budget's worth of draws and the report they print. The damage dice are noted, so the harness
// can work out the total damage itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "consultation/dialogue.hpp"
#include "dice/chance.hpp"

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
    spend(2);
    inner_.beginLocation();
  }
  int areaDraw() override { return inner_.areaDraw(); }
  int subAreaDraw() override { return inner_.subAreaDraw(); }
  int woundRoll(std::int32_t woundDie, WoundRollNumber which) override {
    spend(1);
    return inner_.woundRoll(woundDie, which);
  }
  std::size_t rollWounds(std::int32_t woundDie, WoundRollNumber first, std::span<int> rolls,
                         std::uint32_t stopAfter) override {
    spend(1);  // the first roll; the run may take as many more as are left
    const auto most = std::size_t(std::min<std::int64_t>(std::int64_t(rolls.size()), left_ + 1));
    const std::size_t made = inner_.rollWounds(woundDie, first, rolls.first(most), stopAfter);
    left_ -= std::int64_t(made) - 1;
    return made;
  }
  int organDraw() override {
    spend(1);
    return inner_.organDraw();
  }
  // Charged a draw a die before they are rolled: a die draws one and a half times on average.
  std::int64_t openDice(std::int64_t count, std::string_view purpose) override {
    spend(byAnswers_ ? 1 : std::max<std::int64_t>(count, 0));
    const std::int64_t total = inner_.openDice(count, purpose);
    if (purpose == "skadan") damageDice_ = total;
    return total;
  }

 private:
  // The one place a run is stopped for its budget: the way the end of the input stops it.
  void spend(std::int64_t draws) {
    if (draws > left_) {
      spent_ = true;
      throw InputEnded{};
    }
    left_ -= draws;
  }

  Chance& inner_;
  std::int64_t left_;
  bool byAnswers_;
  bool spent_ = false;
  std::optional<std::int64_t> damageDice_;
};

}  // namespace skada::fuzzing
