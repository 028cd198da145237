// The one-hit module's columns of a character from U+0300 up: the table's, the same as utf8proc's
// (tests/console/unicode_columns_test.cpp), without utf8proc's tables. Linked before the console's
// library, this definition is the module's and utf8proc's is never taken.
#include "console/unicode_columns.hpp"
#include "console/unicode_columns_table.hpp"

namespace skada {

std::size_t unicodeColumns(std::uint32_t point) { return tabledColumns(point); }

}  // namespace skada
