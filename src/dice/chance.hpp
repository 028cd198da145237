// Every chance element of a hit comes through this one seam: the location draws, the wound
// rolls, the organ draw and the sums of open-ended dice. Behind it the generator draws them in
// the game's order; neither the dialogue nor the resolvers know where they come from.
#pragma once

#include <cstdint>
#include <string_view>

namespace skada {

class Chance {
 public:
  virtual ~Chance() = default;

  // Opens a hit-location roll; the generator makes both of its draws here, up front.
  virtual void beginLocation() = 0;
  // The area draw and the sub-area draw of that roll, 0 to 9 (0 reads as a ten).
  virtual int areaDraw() = 0;
  virtual int subAreaDraw() = 0;
  // A wound roll, 1 to |woundDie|; `woundDie` is never 0.
  virtual int woundRoll(std::int32_t woundDie) = 0;
  // The organ struck in the belly, 0 to 9.
  virtual int organDraw() = 0;
  // The total of `count` open-ended six-sided dice (0 for none); `purpose` names what they
  // are rolled for, e.g. "Benpipa: " or the damage.
  virtual std::int64_t openDice(std::int64_t count, std::string_view purpose) = 0;
};

}  // namespace skada
