/*
 * The asking loops repeat while readAnswer returns false; at the end of input it throws
 * InputEnded, which leaves them without an answer.
 */
#include "consultation/dialogue.hpp"

namespace skada {

template <typename Int>
bool Dialogue::readAnswer(Int& answer) {
  console_.out.flush();
  switch (console_.in.readNumber(answer)) {
    case ReadResult::number:
      return true;
    case ReadResult::endOfInput:
      throw InputEnded{};
    case ReadResult::notANumber:
      break;
  }
  // What is left of the line goes, or the 5 in "x 5" could answer the repeated question.
  console_.in.discardLine();
  console_.out.text(kNotANumberNotice);
  return false;
}

std::int32_t Dialogue::ask(std::span<const std::string_view> prompt) {
  for (;;) {
    for (std::string_view piece : prompt) console_.out.text(piece);
    std::int32_t answer = 0;
    if (readAnswer(answer)) return answer;
  }
}

std::int64_t Dialogue::askBetween(std::string_view prompt, std::int64_t lowest, std::int64_t highest,
                                  std::string_view outsideNotice) {
  for (;;) {
    console_.out.text(prompt);
    std::int64_t answer = 0;
    // readAnswer has already dropped the line and printed its notice, so only the prompt repeats.
    if (!readAnswer(answer)) continue;
    if (answer >= lowest && answer <= highest) return answer;
    console_.in.discardLine();  // as after any bad answer: what else the line holds goes too
    console_.out.text(outsideNotice);
  }
}

}  // namespace skada
