// What --help prints: how the program is called, what it does, each option of the table with its
// lines, and the exit statuses.
#pragma once

#include <string>

namespace skada {

std::string helpText();

}  // namespace skada
