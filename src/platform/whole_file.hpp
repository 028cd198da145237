// A file's bytes read or written whole, as the module hands a fight's file to JavaScript.
#pragma once

#include <string>

namespace skada {

// False where the file cannot be read, or written whole.
bool readWholeFile(const std::string& path, std::string& bytes);
bool writeWholeFile(const std::string& path, const std::string& bytes);

}  // namespace skada
