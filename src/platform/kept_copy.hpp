// The name a fight is kept under when a new one begins in its file.
#pragma once

#include <string>

namespace skada {

// Beside `path`, its name stamped with the local date and time ("strid-20261224-210715.sqlite"),
// and a number after that where the name is taken (the copy never overwrites a file).
std::string keptCopyPath(const std::string& path);

}  // namespace skada
