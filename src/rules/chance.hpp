// Every chance element of a hit comes through this one seam: the location draws, the wound
// rolls, the organ draw and the sums of open-ended dice, one at a time. Behind it the generator
// draws them in the game's order, or the game master rolls them; the rules do not know which.
#pragma once

#include <cstdint>
#include <string_view>

namespace skada {

// The most a sum of open-ended dice comes to; the least is the number of dice. The game master's
// own sums are refused above it; the generator adds at most 5 a draw, some 2 x 10^14 draws
// (days of them) to get there. Every figure a total within it feeds stays exact: the total
// damage (with a 32-bit typed damage and modifier) and the reduced damage (less a 32-bit
// absorption) stay below 2^51 in 64 bits, and so do the knockback's differences with strength
// plus toughness; a bone check or severing check rolls at most some 10^14 dice; and a tally
// (unit and rolls below 2^48, amounts at most 2^10) stays below 2^110 in its 128 bits.
inline constexpr std::int64_t kMostOpenDiceTotal = 1'000'000'000'000'000;

// Which wound roll of a hit is made: roll `number` of `of`, counted from 1.
struct WoundRollNumber {
  std::int64_t number = 1;
  std::int64_t of = 1;
};

class GeneratorRolls;

class Chance {
 public:
  virtual ~Chance() = default;

  // Opens a hit-location roll; the generator makes both of its draws here, up front.
  virtual void beginLocation() = 0;
  // The area draw and the sub-area draw of that roll, 0 to 9 (0 reads as a ten). Each is taken
  // only when it decides something: not the area draw when the area is typed, not the sub-area
  // draw when the body area has one sub-area only.
  virtual int areaDraw() = 0;
  virtual int subAreaDraw() = 0;
  // A wound roll, 1 to |woundDie|; `woundDie` is never 0.
  virtual int woundRoll(std::int32_t woundDie, WoundRollNumber which) = 0;
  // The organ struck in the belly, 0 to 9.
  virtual int organDraw() = 0;
  // The total of `count` open-ended six-sided dice (0 for none, and for a count below 0), at most
  // kMostOpenDiceTotal;
  // `purpose` names what they are rolled for: "skadan", "tänder", "avhuggning" or the name of
  // a bone check such as "Benpipa".
  virtual std::int64_t openDice(std::int64_t count, std::string_view purpose) = 0;

  // The generator's own rolls where every roll comes from it unchanged, so that the resolver
  // makes a long run of wound rolls inline; null for any other source. A pointer read rather
  // than a virtual call: a simulated hit asks for it once.
  GeneratorRolls* generatorRolls() const { return generatorRolls_; }

  // Whether the source has run dry: the game master's input ended while a roll was asked for.
  // The value of that roll and of every later one means nothing, and the hit stops there.
  bool stopped() const { return stopped_; }

 protected:
  void stop() { stopped_ = true; }
  // For a source whose every roll is the generator's: `rolls`, which outlive it.
  void rollsFrom(GeneratorRolls& rolls) { generatorRolls_ = &rolls; }

 private:
  GeneratorRolls* generatorRolls_ = nullptr;
  bool stopped_ = false;
};

}  // namespace skada
