// The 26 sub-areas of the body a blow can land on, and their names as the game master reads them.
#pragma once

#include <cstdint>
#include <string_view>

namespace skada {

using SubArea = std::int32_t;   // 1 to 26; any other number is carried along and named as an error
using BodyArea = std::int32_t;  // 1 Huvud to 7 Höger ben

inline constexpr SubArea kFirstSubArea = 1;
inline constexpr SubArea kLastSubArea = 26;

constexpr bool isSubArea(std::int64_t subArea) { return subArea >= kFirstSubArea && subArea <= kLastSubArea; }

// The catalogue name of a sub-area; "FEL!!!!!!!" for any number outside 1 to 26.
std::string_view subAreaName(SubArea subArea);

}  // namespace skada
