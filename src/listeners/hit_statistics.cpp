/*
 * Adds up many hits heard one after another and prints their odds in Swedish. struck opens a hit
 * by raising hits_, and the later events of that hit stamp their counters with this number, so
 * struck must come first. A counter that already bears the number stays as it is, so an event
 * repeated within a hit adds nothing to its share. Tallies go into three ValueCounts, which keep
 * exact figures without storing every hit. print only reads what was gathered, and takes its
 * shares of hits_.
 */
#include "listeners/hit_statistics.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

#include "listeners/hit_in_words.hpp"
#include "listeners/tally_labels.hpp"
#include "numbers/decimal.hpp"
#include "rules/organs.hpp"
#include "rules/sub_areas.hpp"

namespace skada {

std::string meanText(WideInt sum, std::uint64_t count, std::string_view point) {
  const bool negative = sum < 0;
  // Negating in the unsigned type gives the right magnitude even for the lowest WideInt, whose
  // negation does not fit the signed type.
  const WideUnsigned magnitude = negative ? 0 - static_cast<WideUnsigned>(sum) : sum;
  // Adding half the divisor before dividing rounds to the nearest: sum 1 over count 8 gives (200 +
  // 8) / 16 = 13, shown as 0,13. Working on the magnitude makes -1 over 8 the mirror image, -0,13.
  const WideUnsigned hundredths = (magnitude * 200 + count) / (2 * static_cast<WideUnsigned>(count));
  // A negative mean that rounds to nothing, such as -1 over 1000, loses its sign and shows as
  // 0,00.
  std::string text = negative && hundredths != 0 ? "-" : "";
  text += decimalText(WideInt(hundredths / 100));
  text += point;
  if (hundredths % 100 < 10) text += '0';
  return text + decimalText(WideInt(hundredths % 100));
}

// Values from 0 to 4095 go to the vector, and negative or larger ones to the map. No value is ever
// held in both, which lets percentile walk the two as one ascending row.
void ValueCounts::add(WideInt value) {
  ++count_;
  sum_ += value;
  if (value >= 0 && value < WideInt(kTabled)) {
    // The table grows to the values seen: a short simulation of small figures clears no more.
    if (std::size_t(value) >= tabled_.size()) tabled_.resize(std::min(kTabled, 2 * std::size_t(value) + 64));
    ++tabled_[std::size_t(value)];
    // The vector grows ahead of need (a first value of 10 makes it 84 long), so its size does not
    // tell the highest value seen.
    tabledEnd_ = std::max(tabledEnd_, std::size_t(value) + 1);
    return;
  }
  ++others_[value];
}

// Walks the counts upwards until they reach the rank: the map's negative values, the table, then
// the map's values from 4096 on, continuing with the same iterator. Ten values at 50 per cent give
// rank (500 + 99) / 100 = 5, the fifth lowest.
WideInt ValueCounts::percentile(int percent) const {
  // The rank: the least whole number at or above percent / 100 of the count, at least 1.
  const std::uint64_t rank = std::max<std::uint64_t>(1, (count_ * std::uint64_t(percent) + 99) / 100);
  std::uint64_t reached = 0;
  auto other = others_.begin();
  for (; other != others_.end() && other->first < 0; ++other) {
    reached += other->second;
    if (reached >= rank) return other->first;
  }
  for (std::size_t value = 0; value < tabledEnd_; ++value) {
    reached += tabled_[value];
    if (reached >= rank) return WideInt(value);
  }
  for (; other != others_.end(); ++other) {
    reached += other->second;
    if (reached >= rank) return other->first;
  }
  // Reached only with no values at all, where the answer is 0, or with a percent above 100.
  return maximum();
}

WideInt ValueCounts::maximum() const {
  // A map value that is not negative is at least 4096 and so beats the whole table; a negative one
  // is the maximum only when the table is empty.
  if (!others_.empty() && others_.rbegin()->first >= 0) return others_.rbegin()->first;
  if (tabledEnd_ != 0) return WideInt(tabledEnd_ - 1);
  return others_.empty() ? 0 : others_.rbegin()->first;
}

void HitStatistics::struck(const StruckHit& hit) {
  const SubArea subArea = hit.subArea;
  ++hits_;
  // Without a location roll the sub-area is kept once for the summary's heading and is not
  // counted.
  if (!locationRolled_) {
    fixedSubArea_ = subArea;
    return;
  }
  if (subArea >= 0 && subArea <= kLastSubArea) {
    ++subAreaHits_[std::size_t(subArea)];
  } else {
    ++otherSubAreaHits_[subArea];
  }
}

void HitStatistics::knockedBack(const Knockback& knockback) {
  if (knockback.kind == KnockbackKind::thrown) thrown_.happened(hits_);
  if (knockback.kind == KnockbackKind::pushed) pushed_.happened(hits_);
}

namespace {

// A report text as one summary line: line breaks become spaces, trailing spaces go.
std::string oneLine(std::string_view text) {
  std::string line(text);
  std::replace(line.begin(), line.end(), '\n', ' ');
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

// Searches the texts one by one, which is affordable because the callers keep the index they get
// and ask once for each row or organ. An index stays valid when texts_ grows, where a pointer into
// it might not. Rows that share an entry also share its counter, so a hit with both counts once.
std::size_t HitStatistics::entryOf(std::string_view text, std::string_view countedAs) {
  std::string shown = oneLine(std::string(text).append(countedAs));
  for (std::size_t entry = 0; entry < texts_.size(); ++entry) {
    if (texts_[entry].shown == shown) return entry;
  }
  texts_.push_back({std::move(shown), {}});
  return texts_.size() - 1;
}

void HitStatistics::teethCounted(const WoundRoll& roll, std::int64_t) {
  // The count differs from hit to hit; the wound is the same: "Käken: OB1T6 tänder trillar ut."
  std::size_t& entry = rowEntries_[roll.identity.index()];
  if (entry == kNotSeen) entry = entryOf(roll.row->text, std::string("OB1T6").append(roll.row->afterCount));
  texts_[entry].cameUp.happened(hits_);
}

void HitStatistics::boneChecked(const BoneCheckResult& result) {
  const BoneCheck& check = *result.check;
  // Checks with the same label are one bone, even when they come from different BoneCheck objects.
  // Comparing the addresses first spares the character comparison in the usual case.
  auto bone = std::find_if(bones_.begin(), bones_.end(), [&](const BoneEvents& b) {
    return b.label.data() == check.label.data() || b.label == check.label;
  });
  if (bone == bones_.end()) bone = bones_.insert(bones_.end(), BoneEvents{check.label, {}, {}});
  bone->checked.happened(hits_);
  if (result.broken) bone->broke.happened(hits_);
}

void HitStatistics::organStruck(int organ) {
  // The organ indexes a table of ten entries, so it must lie from 0 to 9.
  std::size_t& entry = organEntries_[std::size_t(organ)];
  if (entry == kNotSeen) entry = entryOf(organText(organ), {});
  texts_[entry].cameUp.happened(hits_);
}

void HitStatistics::severingChecked(const SeveringResult& severing) {
  if (severing.severed) severedEvent_.happened(hits_);
}

void HitStatistics::tallied(const WoundTally& tally) {
  trauma_.add(tally.trauma);
  pain_.add(tally.pain);
  bleedRate_.add(tally.bleedRate);
}

void printShare(Output& out, std::uint64_t part, std::uint64_t whole, bool aligned) {
  // Tenths of a per cent, rounded by adding half the divisor: 2 of 3 gives (4000 + 3) / 6 = 667,
  // shown as 66,7 %.
  const WideUnsigned tenths = (static_cast<WideUnsigned>(part) * 2000 + whole) / (2 * whole);
  // Below 10,0 % two spaces make up for the missing digits, below 100,0 % one.
  if (aligned) out.text(tenths < 100 ? "  " : tenths < 1000 ? " " : "");
  out.number(WideInt(tenths / 10));
  out.text(",");
  out.number(WideInt(tenths % 10));
  out.text(" %");
}

namespace {

void printFigures(Output& out, std::string_view label, const ValueCounts& values) {
  out.text(label);
  out.text("medel ");
  printMean(out, values.sum(), values.count(), ",");
  out.text(", median ");
  out.number(values.percentile(50));
  out.text(", 10:e percentilen ");
  out.number(values.percentile(10));
  out.text(", 90:e percentilen ");
  out.number(values.percentile(90));
  out.text(", högst ");
  out.number(values.maximum());
  out.text("\n");
}

}  // namespace

std::vector<const HitStatistics::BoneEvents*> HitStatistics::bonesByBreaks() const {
  std::vector<const BoneEvents*> bones;
  // The pointers lead into bones_ and hold only until boneChecked adds another bone.
  for (const BoneEvents& bone : bones_) bones.push_back(&bone);
  std::stable_sort(bones.begin(), bones.end(),
                   [](const BoneEvents* a, const BoneEvents* b) { return a->broke.hits > b->broke.hits; });
  return bones;
}

std::vector<std::size_t> HitStatistics::woundsByHits() const {
  std::vector<std::size_t> order(texts_.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return texts_[a].cameUp.hits > texts_[b].cameUp.hits; });
  return order;
}

void HitStatistics::print(Output& out, const HitAnswers& answers) const {
  // Without hits there is nothing to divide by, so nothing at all is written.
  if (hits_ == 0) return;
  out.text("Utfall av ");
  out.number(std::int64_t(hits_));
  out.text(hits_ == 1 ? " träff\n" : " träffar\n");
  describeHit(out, answers);
  if (!locationRolled_) {
    out.text("Delområde : ");
    out.text(subAreaName(fixedSubArea_));
    out.text("\n");
  }

  // tallied feeds the three counts together, so testing one covers them all. Hits that brought no
  // tally leave this part out, since percentiles need at least one value.
  if (trauma_.count() != 0) {
    printFigures(out, labels::kTrauma, trauma_);
    printFigures(out, labels::kPain, pain_);
    printFigures(out, labels::kBleedRate, bleedRate_);
  }

  if (!bones_.empty()) {
    out.text("Benbrott, andel av träffarna:\n");
    for (const BoneEvents* bone : bonesByBreaks()) {
      out.text("  ");
      out.text(bone->label);
      out.text("bröts i ");
      printShare(out, bone->broke.hits, hits_);
      out.text(", prövades i ");
      printShare(out, bone->checked.hits, hits_);
      out.text("\n");
    }
  }

  if (severing_) {
    out.text("Något höggs av: ");
    printShare(out, severedEvent_.hits, hits_);
    out.text("\n");
  }
  out.text("Flyger bak: ");
  printShare(out, thrown_.hits, hits_);
  out.text("\nKnuffas tillbaka: ");
  printShare(out, pushed_.hits, hits_);
  out.text("\n");

  if (locationRolled_) {
    out.text("Träffade delområden:\n");
    forEachStruckSubArea([&](SubArea subArea, std::uint64_t count) {
      out.text("  ");
      out.text(subAreaName(subArea));
      out.text(": ");
      printShare(out, count, hits_);
      out.text("\n");
    });
  }

  if (!texts_.empty()) {
    // One hit can bring several wounds, so these shares may add up to more than 100 %.
    out.text("Sår, andel av träffarna där de kom upp:\n");
    for (std::size_t index : woundsByHits()) {
      out.text("  ");
      printShare(out, texts_[index].cameUp.hits, hits_, true);
      out.text("  ");
      out.text(texts_[index].shown);
      out.text("\n");
    }
  }
}

}  // namespace skada
