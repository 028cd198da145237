#include "program/simulation.hpp"

#include <algorithm>
#include <string>

#include "console/terminal.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/hit_questions.hpp"
#include "listeners/hit_statistics.hpp"
#include "rules/damage_types.hpp"
#include "rules/resolve_hit.hpp"

namespace skada {

namespace {

// A line on standard error that counts the hits done, rewritten in place; only for a run that
// takes over a second, and only on a terminal.
class ProgressLine {
 public:
  static constexpr std::uint64_t kMostBetweenLooks = 1u << 16;

  ProgressLine(Progress progress, std::uint64_t hits)
      : progress_(progress), hits_(hits), started_(progress.sink ? progress.now() : 0.0), looked_(started_) {}

  // Shows `done` if it is time to, and says after how many more hits to look again: as many as
  // take about a twentieth of a second, however slow a hit is, without reading the clock at every
  // one of many fast hits.
  std::uint64_t at(std::uint64_t done) {
    if (progress_.sink == nullptr) return kMostBetweenLooks;
    const double now = progress_.now();
    if (now - looked_ < 0.05 && betweenLooks_ < kMostBetweenLooks) betweenLooks_ *= 2;
    looked_ = now;
    if (now - started_ >= 1.0 && now - shown_ >= 0.2) {
      shown_ = now;
      std::string line = "\rSimulerar: " + std::to_string(done) + " av " + std::to_string(hits_) + " träffar (" +
                         std::to_string(done * 100 / hits_) + " %)";
      progress_.sink->write(line.data(), line.size());
    }
    return betweenLooks_;
  }

  // Wipes the line off again.
  ~ProgressLine() {
    if (progress_.sink != nullptr && shown_ != 0.0) progress_.sink->write(kWipeLineSequence.data(), kWipeLineSequence.size());
  }

 private:
  Progress progress_;
  std::uint64_t hits_;
  double started_;
  double looked_;
  double shown_ = 0.0;
  std::uint64_t betweenLooks_ = 1;
};

}  // namespace

ConsultationEnd runSimulation(Console& console, Chance& chance, std::uint64_t hits, Progress progress,
                              JsonResult json) {
  Dialogue dialogue(console);
  HitAnswers answers;
  if (!askHitToDrawEachTime(dialogue, answers)) return ConsultationEnd::inputEnded;
  console.out.flush();  // the cleared screen first, while the hits are resolved

  const DamageType* type = damageTypeNumbered(answers.damageType);
  HitStatistics statistics(type != nullptr && type->severs, answers.location.rolled);
  {
    ProgressLine line(progress, hits);
    std::uint64_t betweenLooks = line.at(0);
    for (std::uint64_t done = 0; done < hits;) {
      const std::uint64_t until = std::min(hits, done + betweenLooks);
      for (; done < until; ++done) {
        if (resolveHit(chance, statistics, answers) == HitEnd::stopped) return ConsultationEnd::inputEnded;
      }
      betweenLooks = line.at(done);
    }
  }
  if (json.out != nullptr) {
    statistics.writeJson(*json.out, answers, json.seed.value_or(0));
    json.out->flush();
    return ConsultationEnd::done;
  }
  statistics.print(console.out, answers);
  console.out.flush();
  return ConsultationEnd::done;
}

}  // namespace skada
