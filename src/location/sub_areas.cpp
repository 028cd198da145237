/*
 * Looks up a sub-area's name in a constant table whose index is the sub-area number itself, with
 * an empty entry 0 so that no offset is needed. The table is checked for gaps at compile time, and
 * the lookup checks the range before it indexes.
 */
#include "location/sub_areas.hpp"

#include <array>

namespace skada {

namespace {

// Indexed by sub-area number; limbs run from the trunk outward, left before right.
constexpr std::array<std::string_view, kLastSubArea + 1> kNames = {
    "",
    "Ansikte",          "Skalle",         "Hals",
    "Vänster skuldra",  "Höger skuldra",  "Vänster överarm", "Höger överarm",
    "Vänster armbåge",  "Höger armbåge",  "Vänster underarm", "Höger underarm",
    "Vänster hand",     "Höger hand",     "Bröstkorg",       "Mage",
    "Underliv",         "Vänster höft",   "Höger höft",      "Vänster lår",
    "Höger lår",        "Vänster knä",    "Höger knä",       "Vänster vad",
    "Höger vad",        "Vänster fot",    "Höger fot",
};

// Starts at 1 to pass over the empty entry 0. A name left out of the list would leave entry 26
// empty and stop the build.
constexpr bool everySubAreaNamed() {
  for (SubArea s = kFirstSubArea; s <= kLastSubArea; ++s) {
    if (kNames[std::size_t(s)].empty()) return false;
  }
  return true;
}
static_assert(everySubAreaNamed());

}  // namespace

// The view points at a string literal, so it stays valid for the whole run. 0 and 27 both give the
// error text.
std::string_view subAreaName(SubArea subArea) {
  return isSubArea(subArea) ? kNames[std::size_t(subArea)] : std::string_view("FEL!!!!!!!");
}

}  // namespace skada
