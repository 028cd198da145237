// One hit told to two listeners as it happens: the console's report and the JSON record of the
// same pass.
#pragma once

#include <cstdint>

#include "rules/hit_report.hpp"

namespace skada {

// Each override hands its event, arguments unchanged, to the first listener and then to the second
// before returning, so both follow the hit in the same order and nothing is buffered here.
class BothListeners final : public HitReport {
 public:
  BothListeners(HitReport& first, HitReport& second) : first_(first), second_(second) {}

  // The comma operator finishes the left call before starting the right one; an exception from the
  // first listener would keep the event from the second.
  void struck(const StruckHit& hit) override { first_.struck(hit), second_.struck(hit); }
  void woundRolled(const WoundRoll& roll) override { first_.woundRolled(roll), second_.woundRolled(roll); }
  void teethCounted(const WoundRoll& roll, std::int64_t teeth) override {
    first_.teethCounted(roll, teeth), second_.teethCounted(roll, teeth);
  }
  void boneChecked(const BoneCheckResult& check) override { first_.boneChecked(check), second_.boneChecked(check); }
  void organStruck(int organ) override { first_.organStruck(organ), second_.organStruck(organ); }
  void severingChecked(const SeveringResult& severing) override {
    first_.severingChecked(severing), second_.severingChecked(severing);
  }
  void tallied(const WoundTally& tally) override { first_.tallied(tally), second_.tallied(tally); }
  void knockedBack(const Knockback& knockback) override {
    first_.knockedBack(knockback), second_.knockedBack(knockback);
  }

 private:
  // Borrowed, not owned: both listeners must outlive this object.
  HitReport& first_;
  HitReport& second_;
};

}  // namespace skada
