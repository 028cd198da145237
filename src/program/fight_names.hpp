// What may name a combatant: UTF-8 of at most 64 bytes, without control characters, not of
// digits alone (a number picks from the list); and what a text read back from a fight must be.
#pragma once

#include <cstddef>
#include <string_view>

namespace skada {

inline constexpr std::size_t kLongestName = 64;  // bytes of UTF-8

// Empty where `text` is UTF-8 without control characters; otherwise the notice that says why.
std::string_view textRefusal(std::string_view text);
// Empty where `name` may name a combatant; otherwise the notice that says why.
std::string_view nameRefusal(std::string_view name);

}  // namespace skada
