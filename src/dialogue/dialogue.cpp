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

std::optional<std::int32_t> Dialogue::ask(std::span<const std::string_view> prompt) {
  for (;;) {
    for (std::string_view piece : prompt) console_.out.text(piece);
    std::int32_t answer = 0;
    switch (readAnswer(answer)) {
      case Read::answer: return answer;
      case Read::ended: return std::nullopt;
      case Read::badAnswer: break;
    }
  }
}

std::optional<std::int64_t> Dialogue::askBetween(std::string_view prompt, std::int64_t lowest, std::int64_t highest) {
  for (;;) {
    console_.out.text(prompt);
    std::int64_t answer = 0;
    const Read read = readAnswer(answer);
    if (read == Read::ended) return std::nullopt;
    if (read == Read::badAnswer) continue;
    if (answer >= lowest && answer <= highest) return answer;
    console_.in.discardLine();  // as after any bad answer: what else the line holds goes too
    console_.out.text(kNotANumberNotice);
  }
}

}  // namespace skada
