// What JavaScript and the page need of the rules, as one JSON document, so that none of it is
// written again there: the answers' names (the table of questions) and range, each question's menu as the console prints
// it, the armour question of a simulation, the sub-areas and body areas, the knockback's words and
// the limits of a seed and a simulation.
#pragma once

#include <string>

namespace skada {

std::string rulesAsJson();

}  // namespace skada
