// A file of this function alone: a module that links a definition of its own (the one-hit
// WebAssembly module's) never takes this one out of the console's library.
#include "console/unicode_columns.hpp"

#include <utf8proc.h>

namespace skada {

std::size_t unicodeColumns(std::uint32_t point) {
  return std::size_t(utf8proc_charwidth(utf8proc_int32_t(point)));
}

}  // namespace skada
