// The game master's own dice in the module: each roll's prompt is written to the transcript as
// the console writes it, and the roll awaited from JavaScript there, the hit suspended until it
// comes (Asyncify); rolls already known are taken first, unasked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "console/output.hpp"
#include "dialogue/manual_dice.hpp"

namespace skada {

class AwaitedDice final : public OwnDice {
 public:
  // Where a roll was typed: the transcript's size after its prompt.
  struct Typed {
    std::size_t at = 0;
    std::int64_t roll = 0;
  };

  AwaitedDice(std::span<const std::int64_t> known, Output& transcript, const StringSink& written)
      : known_(known), transcript_(transcript), written_(written) {}

  const std::vector<Typed>& typed() const { return typed_; }
  // Every roll, the known ones first, in the order asked.
  std::vector<std::int64_t> rolls() const;

 private:
  bool answer(std::string_view prompt, std::int64_t lowest, std::int64_t highest, std::string_view outsideNotice,
              std::int64_t& answer) override;

  std::span<const std::int64_t> known_;
  Output& transcript_;
  const StringSink& written_;
  std::vector<Typed> typed_;
};

}  // namespace skada
