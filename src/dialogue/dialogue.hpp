// Asking the game master one question: print its prompt, flush, read one whole number.
// A bad answer gets a short notice and the same question again; at the end of input there is no
// answer, and the run ends there.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "console/console.hpp"

namespace skada {

inline constexpr std::string_view kNotANumberNotice = "Svara med ett heltal.\n";
inline constexpr std::string_view kNumberOrKeepNotice = "Svara med ett heltal, eller en tom rad för att behålla värdet.\n";

class Dialogue {
 public:
  explicit Dialogue(Console& console) : console_(console) {}

  Console& console() { return console_; }

  // The answer into `answer`; false, with `answer` untouched, when the input has ended. The
  // prompt is printed piece by piece, exactly as given. (A flag beside the answer, such as an
  // optional's, cost each question a stalled load of the two together.)
  bool ask(std::span<const std::string_view> prompt, std::int32_t& answer);
  bool ask(std::initializer_list<std::string_view> prompt, std::int32_t& answer) {
    return ask(std::span<const std::string_view>(prompt.begin(), prompt.size()), answer);
  }
  // A whole number from `lowest` to `highest`, read in 64 bits; an answer outside them gets
  // `outsideNotice` (by default the notice of any bad answer), and the question again.
  bool askBetween(std::string_view prompt, std::int64_t lowest, std::int64_t highest, std::int64_t& answer,
                  std::string_view outsideNotice = kNotANumberNotice);
  // A whole number from `lowest` to `highest` alone on its line, or an empty line that keeps
  // `answer` as it is; anything else gets kNumberOrKeepNotice and the question again.
  bool askKeeping(std::string_view prompt, std::int64_t lowest, std::int64_t highest, std::int64_t& answer);

 private:
  enum class Read { answer, badAnswer, ended };
  // Reads one answer into `answer` (32 or 64 bits); a bad answer gets its notice.
  template <typename Int>
  Read readAnswer(Int& answer);

  Console& console_;
};

}  // namespace skada
