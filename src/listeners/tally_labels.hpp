// The labels of the three tally lines, lined up on their colons, as the report and the summary of
// the odds both print them.
#pragma once

#include <string_view>

namespace skada::labels {

inline constexpr std::string_view kTrauma = "Trauma        : ";
inline constexpr std::string_view kPain = "Smärta        : ";
inline constexpr std::string_view kBleedRate = "Blödningstakt : ";

}  // namespace skada::labels
