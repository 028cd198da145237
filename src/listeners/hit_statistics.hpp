// What many hits with the same answers did: a listener of each whole hit (its struck sub-area,
// wounds, checks, tally and knockback), and the Swedish summary of the odds.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/output.hpp"
#include "rules/hit_answers.hpp"
#include "rules/hit_report.hpp"
#include "rules/tally.hpp"

namespace skada {

// The most hits one simulation resolves (--simulate, the module's odds).
inline constexpr std::uint64_t kMostSimulatedHits = 100000000;

// How often each whole number came up, for exact means and percentiles: small values are counted
// in a fixed table, the rest in a map that grows with the number of distinct ones, not of hits.
class ValueCounts {
 public:
  void add(WideInt value);
  std::uint64_t count() const { return count_; }
  WideInt sum() const { return sum_; }
  // The nearest-rank percentile: the least value that at least `percent` % of the values reach
  // down to. Needs at least one value.
  WideInt percentile(int percent) const;
  WideInt maximum() const;
  // Each value that came up with its count, ascending.
  template <typename Visit>
  void forEach(Visit visit) const {
    auto other = others_.begin();
    for (; other != others_.end() && other->first < 0; ++other) visit(other->first, other->second);
    for (std::size_t value = 0; value < tabled_.size(); ++value) {
      if (tabled_[value] != 0) visit(WideInt(value), tabled_[value]);
    }
    for (; other != others_.end(); ++other) visit(other->first, other->second);
  }

 private:
  static constexpr std::size_t kTabled = 4096;
  std::vector<std::uint64_t> tabled_;  // values 0 up to at most kTabled - 1, as far as they came
  std::size_t tabledEnd_ = 0;          // one past the highest value tabled: the summary reads no further
  std::map<WideInt, std::uint64_t> others_;
  std::uint64_t count_ = 0;
  WideInt sum_ = 0;
};

// A mean with two decimals after `point`, rounded half away from zero: "-3,25". Needs a count.
std::string meanText(WideInt sum, std::uint64_t count, std::string_view point);
inline void printMean(Output& out, WideInt sum, std::uint64_t count, std::string_view point) {
  out.text(meanText(sum, count, point));
}

// A share of the hits in per cent with one decimal, rounded half up: "12,5 %"; with `aligned`
// padded to the width of "100,0 %". Needs a whole above 0.
void printShare(Output& out, std::uint64_t part, std::uint64_t whole, bool aligned = false);

class HitStatistics final : public HitReport {
 public:
  // What the summary covers: the severing check only where the damage type severs, the sub-areas
  // only when rolled.
  HitStatistics(bool severing, bool locationRolled) : severing_(severing), locationRolled_(locationRolled) {
    rowEntries_.fill(kNotSeen);
    organEntries_.fill(kNotSeen);
  }

  void struck(const StruckHit& hit) override;
  void woundRolled(const WoundRoll& roll) override {
    // A row that draws is counted with its draws; a face above the table is no wound.
    if (roll.row == nullptr || roll.row->action != RowAction::none || roll.row->text.empty()) return;
    std::size_t& entry = rowEntries_[roll.identity.index()];
    if (entry == kNotSeen) entry = entryOf(roll.row->text, {});
    texts_[entry].cameUp.happened(hits_);
  }
  void teethCounted(const WoundRoll& roll, std::int64_t teeth) override;
  void boneChecked(const BoneCheckResult& check) override;
  void organStruck(int organ) override;
  void severingChecked(const SeveringResult& severing) override;
  void tallied(const WoundTally& tally) override;
  void knockedBack(const Knockback& knockback) override;

  std::uint64_t hits() const { return hits_; }
  // The summary in Swedish of the hits of `answers`.
  void print(Output& out, const HitAnswers& answers) const;
  // The same as one JSON document, with counts rather than shares (odds_record.cpp).
  void writeJson(Output& out, const HitAnswers& answers, std::uint32_t seed) const;

 private:
  // Something that can happen in a hit, counted once a hit however often it happens in it.
  struct Event {
    std::uint64_t hits = 0;
    std::uint64_t lastHit = 0;  // the hit it last happened in, counted from 1
    void happened(std::uint64_t hit) {
      if (lastHit != hit) ++hits, lastHit = hit;
    }
  };
  struct WoundText {
    std::string shown;  // one line: no line breaks, no trailing space
    Event cameUp;
  };
  struct BoneEvents {
    std::string_view label;
    Event checked;
    Event broke;
  };

  // The entry of a wound text as the summary shows it, `countedAs` added; made on first sight. Rows
  // of different tables with the same text (the flesh wound of a limb and of the chest) share
  // one line of the summary.
  std::size_t entryOf(std::string_view text, std::string_view countedAs);

  // The summary's orders, which the JSON record keeps: the bones by how often they broke, the
  // wound texts by how often they came up (ties as first seen), the sub-areas by number.
  std::vector<const BoneEvents*> bonesByBreaks() const;
  std::vector<std::size_t> woundsByHits() const;
  template <typename Visit>
  void forEachStruckSubArea(Visit visit) const {
    for (const auto& [subArea, count] : otherSubAreaHits_) {
      if (subArea < 0) visit(subArea, count);
    }
    for (std::size_t subArea = 0; subArea < subAreaHits_.size(); ++subArea) {
      if (subAreaHits_[subArea] != 0) visit(SubArea(subArea), subAreaHits_[subArea]);
    }
    for (const auto& [subArea, count] : otherSubAreaHits_) {
      if (subArea > kLastSubArea) visit(subArea, count);
    }
  }

  static constexpr std::size_t kNotSeen = ~std::size_t(0);

  bool severing_;
  bool locationRolled_;
  std::uint64_t hits_ = 0;
  SubArea fixedSubArea_ = 0;  // the sub-area of every hit when it is not rolled
  ValueCounts trauma_, pain_, bleedRate_;
  std::vector<WoundText> texts_;
  // The entry of each row and each organ seen, found by its identity: a hit looks up a few
  // texts, and a search on each made that lookup the dearest step of a simulated hit.
  std::array<std::size_t, kWoundRowIdentities> rowEntries_;
  std::array<std::size_t, 10> organEntries_;
  std::vector<BoneEvents> bones_;
  Event severedEvent_, thrown_, pushed_;
  std::array<std::uint64_t, kLastSubArea + 1> subAreaHits_{};
  std::map<SubArea, std::uint64_t> otherSubAreaHits_;  // no table: the draw stood as the sub-area
};

}  // namespace skada
