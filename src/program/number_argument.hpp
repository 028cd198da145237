#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace skada {

// The value of a numeric command-line option (a seed, a count of hits): decimal digits only, the
// whole of the text, within 32 bits; anything else is nothing, for the caller's own usage error.
std::optional<std::uint32_t> parseNumberArgument(std::string_view text);

}  // namespace skada
