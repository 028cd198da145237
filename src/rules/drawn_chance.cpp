#include "rules/drawn_chance.hpp"

namespace skada {

void DrawnChance::beginLocation() {
  // Both draws are made on every roll, also when the area is then typed or needs no sub-area.
  RandomSource& random = rolls_.random();
  area_ = random.nextRandom() % 10;
  subArea_ = random.nextRandom() % 10;
}

}  // namespace skada
