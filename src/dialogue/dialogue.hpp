// Asking the game master one question: print its prompt, flush, read one whole number.
// A bad answer gets a short notice and the same question again; at the end of input there is no
// answer, and the run ends there.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "console/console.hpp"

namespace skada {

inline constexpr std::string_view kNotANumberNotice = "Svara med ett heltal.\n";

class Dialogue {
 public:
  explicit Dialogue(Console& console) : console_(console) {}

  Console& console() { return console_; }

  // The prompt is printed piece by piece, exactly as given. No answer when the input has ended.
  std::optional<std::int32_t> ask(std::span<const std::string_view> prompt);
  std::optional<std::int32_t> ask(std::initializer_list<std::string_view> prompt) {
    return ask(std::span<const std::string_view>(prompt.begin(), prompt.size()));
  }
  // A whole number from `lowest` to `highest`, read in 64 bits; an answer outside them gets the
  // same notice as any bad answer, and the question again.
  std::optional<std::int64_t> askBetween(std::string_view prompt, std::int64_t lowest, std::int64_t highest);

 private:
  enum class Read { answer, badAnswer, ended };
  // Reads one answer into `answer` (32 or 64 bits); a bad answer gets its notice.
  template <typename Int>
  Read readAnswer(Int& answer);

  Console& console_;
};

}  // namespace skada
