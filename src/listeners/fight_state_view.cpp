#include "listeners/fight_state_view.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "console/columns.hpp"
#include "listeners/fight_texts.hpp"
#include "rules/sub_areas.hpp"

namespace skada {

namespace {

// One text that lasts, however often it came up.
struct Folded {
  std::string text;
  std::int64_t times = 0;
  std::vector<std::int64_t> hits;  // each once, in order
};

class Folding {
 public:
  void add(const std::string& text, std::int64_t hit, std::int64_t times) {
    auto [at, fresh] = index_.try_emplace(text, folded_.size());
    if (fresh) folded_.push_back({text, 0, {}});
    Folded& f = folded_[at->second];
    f.times += times;
    if (f.hits.empty() || f.hits.back() != hit) f.hits.push_back(hit);
  }
  std::vector<Folded>& folded() { return folded_; }

 private:
  std::vector<Folded> folded_;  // in the order they first came up
  std::unordered_map<std::string, std::size_t> index_;
};

// A line of the state: indented, a text of several lines with its later lines indented further,
// and folded within 80 columns.
std::string stateLine(std::string_view text) {
  std::string line = "  ";
  for (char c : text) line += c == '\n' ? std::string("\n    ") : std::string(1, c);
  return foldToColumns(line + "\n");
}

}  // namespace

std::string stateView(const std::string& name, const RunningState& state, const std::optional<WoundTextLimit>& limit) {
  // After a hit a long list of hits is cut short; --status lists every one.
  const std::size_t listed = limit ? 6 : SIZE_MAX;
  std::string view = foldToColumns(name + ": " + std::to_string(state.hits) + (state.hits == 1 ? " träff" : " träffar")) +
                     "\n" + stateLine(tallyLine(state.tally));
  Folding bones;
  for (const BrokenBone& bone : state.bones) {
    bones.add(bone.bone + " (" + std::string(subAreaName(bone.subArea)), bone.hit, 1);
  }
  for (const Folded& f : bones.folded()) {
    const std::string hits = timesAndHits(f.times, f.hits, listed);
    view += stateLine("Brutet ben: " + f.text + ", " + hits.substr(1));
  }
  Folding severed;
  for (const SeveredPart& part : state.severed) severed.add(std::string(subAreaName(part.subArea)), part.hit, 1);
  for (const Folded& f : severed.folded()) {
    view += stateLine("Avhuggen: " + f.text + " " + timesAndHits(f.times, f.hits, listed));
  }
  Folding wounds;
  for (const WoundLine& wound : state.wounds) wounds.add(wound.text, wound.hit, wound.count);
  std::vector<Folded>& texts = wounds.folded();
  std::size_t leftOut = 0;
  if (limit && texts.size() > limit->most) {
    // Those whose latest hit is latest stay, in the order they first came up.
    std::vector<std::int64_t> latest;
    for (const Folded& f : texts) latest.push_back(f.hits.back());
    std::nth_element(latest.begin(), latest.begin() + std::ptrdiff_t(texts.size() - limit->most), latest.end());
    const std::int64_t from = latest[texts.size() - limit->most];
    const auto later = std::size_t(
        std::count_if(texts.begin(), texts.end(), [&](const Folded& f) { return f.hits.back() > from; }));
    std::size_t ties = limit->most - later;  // of those whose latest hit is `from`, the first stay
    std::vector<Folded> kept;
    for (Folded& f : texts) {
      if (f.hits.back() > from || (f.hits.back() == from && ties != 0 && ties--)) kept.push_back(std::move(f));
    }
    leftOut = texts.size() - kept.size();
    texts = std::move(kept);
  }
  for (const Folded& f : texts) view += stateLine(f.text + " " + timesAndHits(f.times, f.hits, listed));
  if (leftOut != 0) {
    view += stateLine("Ytterligare " + std::to_string(leftOut) + (leftOut == 1 ? " sårtext" : " sårtexter") +
                      " från tidigare träffar står inte här; " + limit->showsAll + " visar alla.");
  }
  if (state.lastKnockback) {
    view += stateLine("Senaste knuff: " + knockbackText(state.lastKnockback->kind, state.lastKnockback->metres) +
                      " (träff " + std::to_string(state.lastKnockback->hit) + ")");
  }
  return view;
}

}  // namespace skada
