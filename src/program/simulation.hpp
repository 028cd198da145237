// Many hits with the same answers: the dialogue of one hit, then that hit resolved again and
// again with every chance element drawn afresh, and a summary of what it did.
#pragma once

#include <cstdint>

#include "console/console.hpp"
#include "console/output.hpp"
#include "listeners/hit_statistics.hpp"
#include "program/consultation.hpp"
#include "rules/chance.hpp"

namespace skada {

// What the simulation needs to know of the clock and where a progress line may go; without a
// progress sink (standard error not a terminal) no progress is shown.
struct Progress {
  ByteSink* sink = nullptr;
  // Seconds since some fixed moment.
  double (*now)() = nullptr;
};

// Asks the questions of one hit, resolves it `hits` times and prints the summary. Stops at once,
// without a summary, when the input ends before the last answer.
// With `json.out`, the summary is one JSON document there instead, with the counts behind it.
ConsultationEnd runSimulation(Console& console, Chance& chance, std::uint64_t hits, Progress progress,
                              JsonResult json = {});

}  // namespace skada
