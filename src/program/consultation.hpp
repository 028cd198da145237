// One consultation: the game master answers the questions of one hit, and the program prints
// where it landed, how hard, the wounds with their tally, the knockback and a reminder.
#pragma once

#include "console/console.hpp"
#include "rules/chance.hpp"

namespace skada {

enum class ConsultationEnd { done, inputEnded };

// Runs the whole dialogue of one hit on `console`, with every chance element from `chance`.
// Stops at once when the input ends before the last answer: before the report, or, where the
// game master's own dice are asked for during the report, at that roll.
ConsultationEnd runConsultation(Console& console, Chance& chance);

}  // namespace skada
