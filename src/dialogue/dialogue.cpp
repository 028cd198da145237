/*
 * Prints a prompt and reads until there is an acceptable answer or the input ends, which comes
 * back as false. ask and askBetween read through readAnswer, which flushes first and, on a bad
 * answer, has already dropped the line and printed the notice, so their loops only need to go
 * round again. askKeeping reads a whole line itself, because there an empty line is an answer too.
 */
#include "dialogue/dialogue.hpp"

namespace skada {

template <typename Int>
Dialogue::Read Dialogue::readAnswer(Int& answer) {
  console_.out.flush();
  switch (console_.in.readNumber(answer)) {
    case ReadResult::number:
      return Read::answer;
    case ReadResult::endOfInput:
      return Read::ended;
    case ReadResult::notANumber:
      break;
  }
  console_.in.discardLine();
  console_.out.text(kNotANumberNotice);
  return Read::badAnswer;
}

bool Dialogue::ask(std::span<const std::string_view> prompt, std::int32_t& answer) {
  for (;;) {
    for (std::string_view piece : prompt) console_.out.text(piece);
    switch (readAnswer(answer)) {
      case Read::answer: return true;
      case Read::ended: return false;
      case Read::badAnswer: break;
    }
  }
}

bool Dialogue::askBetween(std::string_view prompt, std::int64_t lowest, std::int64_t highest, std::int64_t& answer,
                          std::string_view outsideNotice) {
  for (;;) {
    console_.out.text(prompt);
    // Read into a local, so that a number outside the range never reaches the caller's `answer`.
    std::int64_t read = 0;
    const Read outcome = readAnswer(read);
    if (outcome == Read::ended) return false;
    if (outcome == Read::badAnswer) continue;
    if (read >= lowest && read <= highest) {
      answer = read;
      return true;
    }
    console_.in.discardLine();  // as after any bad answer: what else the line holds goes too
    console_.out.text(outsideNotice);
  }
}

bool Dialogue::askKeeping(std::string_view prompt, std::int64_t lowest, std::int64_t highest,
                          std::int64_t& answer) {
  for (;;) {
    console_.out.text(prompt);
    console_.out.flush();
    std::int64_t read = 0;
    switch (console_.in.readNumberLine(read)) {
      case LineNumber::endOfInput: return false;
      // `answer` already holds the value to keep, which is not checked against the range.
      case LineNumber::empty: return true;
      case LineNumber::number:
        if (read >= lowest && read <= highest) {
          answer = read;
          return true;
        }
        break;
      case LineNumber::notANumber: break;
    }
    console_.out.text(kNumberOrKeepNotice);
  }
}

}  // namespace skada
