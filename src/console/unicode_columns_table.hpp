// utf8proc's columns of each character from U+0300 up as a table of runs, a few KB in place of
// utf8proc's tables of Unicode (hundreds of KB), for the one-hit WebAssembly module. The table is
// written from the vendored utf8proc, and tests/console/unicode_columns_test.cpp holds it to
// utf8proc for every code point UTF-8 can write (and writes the table anew where they part).
#pragma once

#include <cstddef>
#include <cstdint>

namespace skada {

std::size_t tabledColumns(std::uint32_t point);

}  // namespace skada
