#include "awaited_dice.hpp"

#include <emscripten/emscripten.h>

#include <cmath>

namespace skada {
namespace {

// The roll JavaScript's own callback gives for the prompt, from `lowest` to `highest`, or NaN when
// it gives none (a roll outside them, or a fault, which the package keeps to reject the hit with).
EM_ASYNC_JS(double, awaitRoll, (const char* prompt, std::size_t size, double lowest, double highest), {
  return await Module['awaitRoll'](UTF8ToString(prompt, size), lowest, highest);
});

}  // namespace

std::vector<std::int64_t> AwaitedDice::rolls() const {
  std::vector<std::int64_t> all;
  for (const Typed& typed : typed_) all.push_back(typed.roll);
  return all;
}

bool AwaitedDice::answer(std::string_view prompt, std::int64_t lowest, std::int64_t highest, std::string_view,
                         std::int64_t& answer) {
  transcript_.text(prompt);
  transcript_.flush();
  std::int64_t roll = 0;
  if (typed_.size() < known_.size()) {
    roll = known_[typed_.size()];
  } else {
    const double awaited = awaitRoll(prompt.data(), prompt.size(), double(lowest), double(highest));
    if (!(awaited >= double(lowest) && awaited <= double(highest)) || awaited != std::floor(awaited)) return false;
    roll = std::int64_t(awaited);
  }
  if (roll < lowest || roll > highest) return false;
  typed_.push_back({.at = written_.text.size(), .roll = roll});
  answer = roll;
  return true;
}

}  // namespace skada
