// What a fight keeps of a hit beside its record: where it struck, the tally, the knockback, the
// broken bones, the severed parts and each wound text with how often it came up. Also counts the
// wound rolls by row, for a record too long to keep with every roll listed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "console/output.hpp"
#include "listeners/json_hit_record.hpp"
#include "rules/hit_answers.hpp"
#include "rules/hit_location.hpp"
#include "rules/hit_report.hpp"

namespace skada {

class FightNotes final : public HitReport {
 public:
  void struck(const StruckHit& hit) override { struck_ = hit; }
  void woundRolled(const WoundRoll& roll) override;
  void teethCounted(const WoundRoll& roll, std::int64_t teeth) override;
  void boneChecked(const BoneCheckResult& check) override;
  void organStruck(int organ) override;
  void severingChecked(const SeveringResult& severing) override;
  void tallied(const WoundTally& tally) override { tally_ = tally; }
  void knockedBack(const Knockback& knockback) override { knockback_ = knockback; }

  const StruckHit& hit() const { return struck_; }
  const WoundTally& tally() const { return tally_; }
  const Knockback& knockback() const { return knockback_; }
  const std::vector<std::pair<SubArea, std::string>>& bones() const { return bones_; }
  const std::vector<SubArea>& severed() const { return severed_; }
  const std::vector<std::pair<std::string, std::int64_t>>& wounds() const { return wounds_; }

  // The hit as one JSON document with its wound rolls counted by row instead of listed.
  void writeAbridged(Output& out, const HitRecordHead& head) const;

 private:
  // Counts each line of `text` once more, noting in `at` (when given) where each line is kept.
  void wound(std::string_view text, std::vector<std::size_t>* at = nullptr);

  StruckHit struck_;
  WoundTally tally_;
  Knockback knockback_;
  std::vector<std::pair<SubArea, std::string>> bones_;
  std::vector<SubArea> severed_;
  std::vector<std::pair<std::string, std::int64_t>> wounds_;  // in the order they first came up
  std::unordered_map<std::string, std::size_t> woundAt_;
  std::unordered_map<const WoundRow*, std::vector<std::size_t>> rowAt_;  // the plain rows' lines, found without a text
  std::array<std::int64_t, kWoundRowIdentities> rowCounts_{};
  std::int64_t facesAbove_ = 0;
};

}  // namespace skada
