// What many hits with the same answers did: the statistics sink of the wound stage, with the
// struck sub-area and the knockback of each hit, and the Swedish summary of the odds.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "console/output.hpp"
#include "consultation/hit_answers.hpp"
#include "consultation/knockback.hpp"
#include "wounds/wound_report.hpp"

namespace skada {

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

 private:
  static constexpr std::size_t kTabled = 4096;
  std::vector<std::uint64_t> tabled_;  // values 0 up to at most kTabled - 1, as far as they came
  std::size_t tabledEnd_ = 0;          // one past the highest value tabled: the summary reads no further
  std::map<WideInt, std::uint64_t> others_;
  std::uint64_t count_ = 0;
  WideInt sum_ = 0;
};

class HitStatistics final : public WoundReport {
 public:
  // What the summary covers: the severing check only for a cut, the sub-areas only when rolled.
  HitStatistics(bool severing, bool locationRolled) : severing_(severing), locationRolled_(locationRolled) {}

  // Starts the next hit, which struck `subArea`.
  void beginHit(SubArea subArea);
  void knockedBack(const Knockback& knockback);

  void rowsCameUp(const WoundTable& table, std::span<const int> rows) override;
  void teethCounted(const WoundRow& row, std::int64_t teeth) override;
  void boneChecked(const BoneCheck& check, bool broken) override;
  void organStruck(int organ) override;
  void severed(SubArea subArea) override;
  void tally(const WoundTally& tally) override;

  std::uint64_t hits() const { return hits_; }
  // The summary in Swedish of the hits of `answers`.
  void print(Output& out, const HitAnswers& answers) const;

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

  // The text seen at `key` (a text's first byte): its entry, made on first sight; texts alike
  // in content share one entry.
  void textCameUp(const char* key, std::string_view text, std::string_view countedAs = {}) {
    texts_[entryOf(key, text, countedAs)].cameUp.happened(hits_);
  }
  std::size_t entryOf(const char* key, std::string_view text, std::string_view countedAs);

  bool severing_;
  bool locationRolled_;
  std::uint64_t hits_ = 0;
  SubArea fixedSubArea_ = 0;  // the sub-area of every hit when it is not rolled
  ValueCounts trauma_, pain_, bleedRate_;
  std::vector<WoundText> texts_;
  // Entries by the address of a text's first byte, open-addressed: a hit looks up a few texts,
  // and a general hash map made that lookup the dearest step of a simulated hit.
  struct TextSlot {
    const char* key = nullptr;
    std::size_t entry = 0;
  };
  std::vector<TextSlot> textAt_ = std::vector<TextSlot>(64);
  std::size_t textSlotsUsed_ = 0;
  TextSlot& slotOf(const char* key);
  // The entries of the rows of each wound table seen, found by the table's address: a hit's rows
  // come a run at a time from one table, and a table has ten rows.
  static constexpr std::size_t kNotLookedUp = ~std::size_t(0);
  static constexpr std::size_t kNoText = kNotLookedUp - 1;
  struct TableEntries {
    const WoundTable* table = nullptr;
    std::array<std::size_t, kWoundRows> entries{};
  };
  std::vector<TableEntries> tables_;
  std::unordered_map<std::string, std::size_t> textByContent_;
  std::vector<BoneEvents> bones_;
  Event severedEvent_, thrown_, pushed_;
  std::array<std::uint64_t, kLastSubArea + 1> subAreaHits_{};
  std::map<SubArea, std::uint64_t> otherSubAreaHits_;  // no table: the draw stood as the sub-area
};

}  // namespace skada
