// Asking the game master one question: print its prompt, flush, read one whole number.
// A bad answer gets a short notice and the same question again; the end of input ends the run.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "console/console.hpp"

namespace skada {

// Thrown when the input ends before the dialogue is done; the run stops there and then.
struct InputEnded {};

inline constexpr std::string_view kNotANumberNotice = "Svara med ett heltal.\n";

class Dialogue {
 public:
  explicit Dialogue(Console& console) : console_(console) {}

  Console& console() { return console_; }

  // The prompt is printed piece by piece, exactly as given.
  std::int32_t ask(std::span<const std::string_view> prompt);
  std::int32_t ask(std::initializer_list<std::string_view> prompt) {
    return ask(std::span<const std::string_view>(prompt.begin(), prompt.size()));
  }
  // A whole number from `lowest` to `highest`, read in 64 bits; an answer outside them gets
  // `outsideNotice` (by default the notice of any bad answer), and the question again.
  std::int64_t askBetween(std::string_view prompt, std::int64_t lowest, std::int64_t highest,
                          std::string_view outsideNotice = kNotANumberNotice);

 private:
  // Reads one answer into `answer` (32 or 64 bits); false after a bad answer and its notice.
  template <typename Int>
  bool readAnswer(Int& answer);

  Console& console_;
};

}  // namespace skada
