// Where the program keeps its own files on this system.
#pragma once

#include <string>

namespace skada {

// The fight's file where none is named: in the user's data folder (XDG_DATA_HOME or
// ~/.local/share on POSIX systems, APPDATA on Windows).
std::string defaultFightPath();

}  // namespace skada
