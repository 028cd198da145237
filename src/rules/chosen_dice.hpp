// The dice of a hit: the game master's own (`Own`, made only where chosen) or the generator's
// draws. The choice between them is made here once, for every mode and surface.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "rules/chance.hpp"
#include "rules/drawn_chance.hpp"
#include "rules/random_source.hpp"

namespace skada {

template <class Own>
class ChosenDice {
 public:
  // The game master's own dice where `own`, made of `made`; else draws from `random`.
  template <class... Made>
  ChosenDice(bool own, RandomSource& random, Made&&... made) : drawn_(random) {
    if (own) own_.emplace(std::forward<Made>(made)...);
  }

  Chance& chance() { return own_ ? static_cast<Chance&>(*own_) : drawn_; }
  bool own() const { return own_.has_value(); }
  const Own* ownDice() const { return own_ ? &*own_ : nullptr; }
  // The seed a hit is kept with: the generator's state it was drawn from, none with own dice.
  std::optional<std::uint32_t> seedKept(std::uint32_t drawnFrom) const {
    return own_ ? std::nullopt : std::optional(drawnFrom);
  }

 private:
  DrawnChance drawn_;
  std::optional<Own> own_;
};

}  // namespace skada
