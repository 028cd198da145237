#include "consultation/dialogue.hpp"

namespace skada {

std::int32_t Dialogue::ask(std::span<const std::string_view> prompt) {
  for (;;) {
    for (std::string_view piece : prompt) console_.out.text(piece);
    console_.out.flush();
    std::int32_t answer = 0;
    switch (console_.in.readNumber(answer)) {
      case ReadResult::number:
        return answer;
      case ReadResult::endOfInput:
        throw InputEnded{};
      case ReadResult::notANumber:
        console_.in.discardLine();
        console_.out.text(kNotANumberNotice);
        break;
    }
  }
}

}  // namespace skada
