// The columns Unicode's data gives a character from U+0300 up (below it every printed character is
// one): none for a mark on the letter before it or a format character, two for an East Asian wide
// one or a pictograph. One function, defined twice and linked once: from utf8proc
// (unicode_columns.cpp, in the console's library), and in the one-hit WebAssembly module, which
// has no room for utf8proc's tables, from the same answers as a table of runs
// (unicode_columns_table.hpp, through web/unicode_columns_tabled.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace skada {

std::size_t unicodeColumns(std::uint32_t point);

}  // namespace skada
