/*
 * Turns an organ draw straight into its fixed wound text through a ten-entry table, where an organ
 * that fills two entries answers to two draws.
 */
#include "rules/organs.hpp"

#include <array>

namespace skada {

namespace {

constexpr std::string_view kLiver =
    "Levern förstörd. Den resulterande blodförgiftningen ger rollpersonen OB1T6 poäng Trauma och tre poäng "
    "(+3) Smärta varje timme som går.\n";
// Stands at draws 1 and 2, so it answers to twice as many draws as the liver, which has only 0.
constexpr std::string_view kStomach =
    "Magsäcken punkterad. Leder till kraftiga buk smärtor som ger en poäng (+1) Trauma och OB1T6 poäng smärta "
    "varje timme som går.\n";
constexpr std::string_view kSmallIntestine =
    "Tunntarmarna skadade. Leder till en allvarlig infektion som ger rollpersonen en poäng (+1) Trauma och två "
    "poäng (+2) Smärta varje timme som går.\n";
constexpr std::string_view kLargeIntestine =
    "Tjocktarmen punkterad. Leer till en allvarlig infektion som ger rollpersonen en poäng (+1) Trauma och två "
    "poäng (+2) Smärta varje timme.\n";
constexpr std::string_view kKidney =
    "En njure förstörd. Rollpersonen får en poäng (+1) Trauma och fyra poäng (+4) Smärta för varje timme.\n";
// Its harm is counted per day (dygn), where the other organs count theirs per hour.
constexpr std::string_view kGallBladder =
    "Gallblåsa spräckt. Rollpersonen får OB1T6 poäng Trauma och OB3T6 poäng Smärta varje dygn.\n";
constexpr std::string_view kSpleen =
    "Mjälten spräckt. Rollpersonen personen får en poäng (+1) Trauma och fyra poäng (+4) Smärta varje timme.\n";

// Indexed by the organ draw itself, 0 to 9.
constexpr std::array<std::string_view, 10> kOrgans = {
    kLiver, kStomach, kStomach, kSmallIntestine, kSmallIntestine,
    kLargeIntestine, kLargeIntestine, kKidney, kGallBladder, kSpleen,
};

}  // namespace

// The index is not checked, so the caller must keep the draw within 0 to 9; a negative one would
// become a huge std::size_t.
std::string_view organText(int organ) { return kOrgans[std::size_t(organ)]; }

}  // namespace skada
