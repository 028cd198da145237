// The fight fuzzer's game master: answers each question of a fight as it appears on the screen.
// The combatant is the one the input chose (and a new one if that is refused), "Vad nu?" gets the
// input's choice and then the end (an undo confirmed), an own roll the least it may be once it was
// refused; every other question takes the input's next answer, and "1" once they are used up, so
// a hit ends whatever the fight holds. Past a number of questions the input ends, as at a closed terminal.
// Before each answer it may hand the screen to a look of the harness's own (onEachQuestion), which
// may check the file or let a second terminal act on it in between.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/input.hpp"
#include "console/output.hpp"

namespace skada::fuzzing {

// Keeps everything written, and where the screen stood at the last question.
class KeptSink final : public ByteSink {
 public:
  void write(const char* bytes, std::size_t size) override { text.append(bytes, size); }
  std::string text;
};

class GameMaster final : public ByteSource {
 public:
  static constexpr std::string_view kNewName = "Fuzz";

  GameMaster(const KeptSink& screen, std::string combatant, std::vector<std::string> answers, bool undoFirst,
             std::vector<std::string> whatNext = {})
      : screen_(screen), combatant_(std::move(combatant)), answers_(answers.begin(), answers.end()),
        whatNext_(whatNext.begin(), whatNext.end()) {
    if (undoFirst) whatNext_.push_front("2");
  }

  // Called before each answer with the whole screen, what is new on it and the question's number.
  using Look = std::function<void(const std::string& screen, std::string_view shown, int asked)>;
  void onEachQuestion(Look look) { look_ = std::move(look); }
  // "Vem träffas?" a second time ends the fight (0), for a terminal that does one thing only.
  void endAtTheSecondList() { endAtTheSecondList_ = true; }

  std::size_t read(char* buffer, std::size_t capacity) override {
    if (++asked_ > kMostQuestions) return 0;
    const std::string_view shown = std::string_view(screen_.text).substr(seen_);
    seen_ = screen_.text.size();
    if (look_) look_(screen_.text, shown, asked_ - 1);
    const std::string line = answerTo(shown) + "\n";
    const std::size_t size = std::min(capacity, line.size());
    std::memcpy(buffer, line.data(), size);
    return size;
  }

  // What was typed last at "Vem träffas?".
  const std::string& struck() const { return struck_; }
  // Whether it confirmed an undo in the loop: the rest of a typed line may answer "Vad nu?" or the
  // confirmation before it can, so only then must a hit have been undone.
  bool confirmedUndo() const { return confirmedUndo_; }

 private:
  static constexpr int kMostQuestions = 200;

  std::string answerTo(std::string_view shown) {
    if (shown.ends_with("Vem träffas? Skriv numret eller ett nytt namn: ")) {
      if (!struck_.empty() && endAtTheSecondList_) return "0";
      struck_ = struck_.empty() ? combatant_ : std::string(kNewName);
      return struck_;
    }
    // The undo asked for is confirmed.
    if (shown.ends_with("\n1: Ja, ångra den\n2: Nej\n")) {
      confirmedUndo_ = true;
      return "1";
    }
    if (shown.find("\nVad nu?\n") != std::string_view::npos) {
      if (whatNext_.empty()) return "4";
      std::string next = whatNext_.front();
      whatNext_.pop_front();
      return next;
    }
    // An own roll out of its range: "Svara med ett heltal från A till B."
    constexpr std::string_view kRange = "Svara med ett heltal från ";
    if (const std::size_t at = shown.rfind(kRange); at != std::string_view::npos) {
      const std::string_view from = shown.substr(at + kRange.size());
      return std::string(from.substr(0, from.find(' ')));
    }
    if (answers_.empty()) return "1";
    std::string next = answers_.front();
    answers_.pop_front();
    return next;
  }

  const KeptSink& screen_;
  std::string combatant_;
  std::deque<std::string> answers_;
  std::deque<std::string> whatNext_;
  std::string struck_;
  bool confirmedUndo_ = false;
  bool endAtTheSecondList_ = false;
  Look look_;
  std::size_t seen_ = 0;
  int asked_ = 0;
};

}  // namespace skada::fuzzing
