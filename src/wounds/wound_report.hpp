// What a wound resolver tells about a hit, as it happens: texts, counts, checks, severing and
// the final tally. The console report prints it; other listeners may count it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "location/sub_areas.hpp"
#include "wounds/tally.hpp"
#include "wounds/wound_data.hpp"

namespace skada {

class WoundReport {
 public:
  virtual ~WoundReport() = default;
  // Rows that only print their text, in the order they came up: roll r stands for row r of
  // `table`. Told a run at a time, so a long report costs no call per roll.
  virtual void rowsCameUp(const WoundTable& table, std::span<const int> rows) = 0;
  // The jaw row: its text, the number of teeth, then its closing text.
  virtual void teethCounted(const WoundRow& row, std::int64_t teeth) = 0;
  virtual void boneChecked(const BoneCheck& check, bool broken) = 0;
  virtual void organStruck(int organ) = 0;  // 0 to 9
  virtual void severed(SubArea subArea) = 0;
  virtual void tally(const WoundTally& tally) = 0;
};

}  // namespace skada
