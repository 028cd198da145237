// Where the program keeps its own files on this system.
#pragma once

#include <string>
#include <string_view>

namespace skada {

// The name of a fight's file where none is given, in the data folder (and the module's fight).
inline constexpr std::string_view kFightFileName = "strid.sqlite";

// The fight's file where none is named: in the user's data folder (XDG_DATA_HOME or
// ~/.local/share on POSIX systems, APPDATA on Windows).
std::string defaultFightPath();

}  // namespace skada
