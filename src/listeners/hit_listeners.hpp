// Several listeners hearing one hit: each event told to each of them in the order given, so that
// one resolution feeds the report, the record and the notes or statistics together (and own dice
// are asked once).
#pragma once

#include <array>
#include <cstddef>

#include "rules/hit_report.hpp"

namespace skada {

// `HitListeners all(report, record, notes);` tells report, then record, then notes; they outlive it.
template <std::size_t Count>
class HitListeners final : public HitReport {
 public:
  template <typename... Listeners>
  explicit HitListeners(Listeners&... listeners) : listeners_{&listeners...} {}

  void struck(const StruckHit& hit) override { each([&](HitReport& r) { r.struck(hit); }); }
  void woundRolled(const WoundRoll& roll) override { each([&](HitReport& r) { r.woundRolled(roll); }); }
  void teethCounted(const WoundRoll& roll, std::int64_t teeth) override {
    each([&](HitReport& r) { r.teethCounted(roll, teeth); });
  }
  void boneChecked(const BoneCheckResult& check) override { each([&](HitReport& r) { r.boneChecked(check); }); }
  void organStruck(int organ) override { each([&](HitReport& r) { r.organStruck(organ); }); }
  void severingChecked(const SeveringResult& severing) override {
    each([&](HitReport& r) { r.severingChecked(severing); });
  }
  void tallied(const WoundTally& tally) override { each([&](HitReport& r) { r.tallied(tally); }); }
  void knockedBack(const Knockback& knockback) override { each([&](HitReport& r) { r.knockedBack(knockback); }); }

 private:
  template <typename Tell>
  void each(Tell tell) {
    for (HitReport* listener : listeners_) tell(*listener);
  }

  std::array<HitReport*, Count> listeners_;
};
template <typename... Listeners>
HitListeners(Listeners&...) -> HitListeners<sizeof...(Listeners)>;

}  // namespace skada
