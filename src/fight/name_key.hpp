// The key a combatant's name is known by: the name with its letters in lower case, so that
// "gudrun" and "GUDRUN" are Gudrun. A small fixed fold of UTF-8 (ASCII, Latin-1 and Latin
// Extended-A: every letter of Swedish and the other Nordic languages and Sámi, and most of
// Europe's), the same on every system and in every locale; the name itself keeps its case.
#pragma once

#include <string>
#include <string_view>

namespace skada {

std::string nameKey(std::string_view name);

}  // namespace skada
