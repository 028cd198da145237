// Chance elements handed out from a script, so a test can force any row, check or location.
// Running out of script fails the test rather than inventing a value.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "rules/chance.hpp"

namespace skada::testing {

class ScriptedChance final : public Chance {
 public:
  std::deque<int> areaDraws, subAreaDraws, woundRolls, organDraws;
  std::deque<std::int64_t> diceSums;
  // What was asked of the dice, in order: "<purpose> x<count>".
  std::vector<std::string> diceAsked;
  std::vector<std::int32_t> woundDice;  // the die of every wound roll asked
  int locationsBegun = 0;

  void beginLocation() override { ++locationsBegun; }
  int areaDraw() override { return take(areaDraws, "area draw"); }
  int subAreaDraw() override { return take(subAreaDraws, "sub-area draw"); }
  int woundRoll(std::int32_t woundDie, WoundRollNumber) override {
    woundDice.push_back(woundDie);
    return take(woundRolls, "wound roll");
  }
  int organDraw() override { return take(organDraws, "organ draw"); }
  std::int64_t openDice(std::int64_t count, std::string_view purpose) override {
    diceAsked.push_back(std::string(purpose) + " x" + std::to_string(count));
    if (count <= 0) return 0;
    return take(diceSums, "dice sum");
  }

  bool exhausted() const {
    return areaDraws.empty() && subAreaDraws.empty() && woundRolls.empty() && organDraws.empty() && diceSums.empty();
  }

 private:
  template <typename T>
  T take(std::deque<T>& script, const char* what) {
    if (script.empty()) {
      ADD_FAILURE() << "the script has no " << what << " left";
      return T{};
    }
    T value = script.front();
    script.pop_front();
    return value;
  }
};

}  // namespace skada::testing
