// Every chance element of a hit comes through this one seam: the location draws, the wound
// rolls, the organ draw and the sums of open-ended dice, one at a time. Behind it the generator
// draws them in the game's order, or the game master rolls them; the rules do not know which.
#pragma once

#include <cstdint>
#include <string_view>

namespace skada {

// Which wound roll of a hit is made: roll `number` of `of`, counted from 1.
struct WoundRollNumber {
  std::int64_t number = 1;
  std::int64_t of = 1;
};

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
  // The total of `count` open-ended six-sided dice (0 for none, and for a count below 0);
  // `purpose` names what they are rolled for: "skadan", "tänder", "avhuggning" or the name of
  // a bone check such as "Benpipa".
  virtual std::int64_t openDice(std::int64_t count, std::string_view purpose) = 0;

  // Whether the source has run dry: the game master's input ended while a roll was asked for.
  // The value of that roll and of every later one means nothing, and the hit stops there.
  bool stopped() const { return stopped_; }

 protected:
  void stop() { stopped_ = true; }

 private:
  bool stopped_ = false;
};

}  // namespace skada
