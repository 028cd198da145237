// How wide a text stands on a terminal: UTF-8 counted by the columns a terminal gives each
// character by Unicode's data ("Å" one, "漢" and "🚀" two, a combining accent or a direction mark
// none), and texts cut or folded to a width, so that a screen of any names keeps within 80
// columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace skada {

inline constexpr std::size_t kScreenColumns = 80;

// The columns `text` takes; a byte that is not UTF-8 counts as one.
std::size_t terminalColumns(std::string_view text);
// `text` whole when it fits in `width` columns, else cut between characters and ended with "…".
std::string cutToColumns(std::string_view text, std::size_t width);
// `text` with spaces after it (or before it, `right`) to fill `width` columns.
std::string padToColumns(std::string_view text, std::size_t width, bool right = false);
// Each line of `text` that is wider than `width` broken at spaces (within a word where one is
// wider itself), its later lines indented by `indent` spaces.
std::string foldToColumns(std::string_view text, std::size_t width = kScreenColumns, std::size_t indent = 4);

}  // namespace skada
