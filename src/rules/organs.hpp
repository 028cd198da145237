// The organ struck when a wound goes deep into the belly, shared by every damage type.
#pragma once

#include <string_view>

namespace skada {

// The text for an organ draw of 0 to 9.
std::string_view organText(int organ);

}  // namespace skada
