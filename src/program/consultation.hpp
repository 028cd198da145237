// One consultation: the game master answers the questions of one hit, and the program prints
// where it landed, how hard, the wounds with their tally, the knockback and a reminder.
#pragma once

#include <cstdint>
#include <optional>

#include "console/console.hpp"
#include "console/output.hpp"
#include "rules/chance.hpp"

namespace skada {

enum class ConsultationEnd { done, inputEnded };

// Where the result goes: without `out` the report on the console; with it one JSON document
// there. The seed is the generator's state before the hit; none with the game master's own dice,
// whose document is written once the hit is complete, as the input may end in the middle of it.
struct JsonResult {
  Output* out = nullptr;
  std::optional<std::uint32_t> seed;
};

// Runs the whole dialogue of one hit on `console`, with every chance element from `chance`.
// Stops at once when the input ends before the last answer: before the report, or, where the
// game master's own dice are asked for during the report, at that roll.
ConsultationEnd runConsultation(Console& console, Chance& chance, JsonResult json = {});

}  // namespace skada
