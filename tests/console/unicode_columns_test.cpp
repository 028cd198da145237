// The one-hit module's table of columns against utf8proc, for every code point UTF-8 can write:
// where they part, the table as it must stand (from the vendored utf8proc) is written beside the
// test, to take the place of src/console/unicode_columns_table.cpp.
#include "console/unicode_columns_table.hpp"

#include <utf8proc.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace skada {
namespace {

// Past what the console's UTF-8 reader can decode (four bytes from F0 to F7).
constexpr std::uint32_t kEnd = 0x200000;

struct Run {
  std::uint32_t first;
  int columns;
};

std::vector<Run> utf8procRuns() {
  std::vector<Run> runs;
  for (std::uint32_t point = 0x300; point < kEnd; ++point) {
    const int columns = utf8proc_charwidth(utf8proc_int32_t(point));
    if (runs.empty() || runs.back().columns != columns) runs.push_back({point, columns});
  }
  return runs;
}

std::string tableSource(const std::vector<Run>& runs) {
  std::string source =
      "// utf8proc's columns from U+0300 up as runs: each from its first code point up to the next\n"
      "// run's. Written by tests/console/unicode_columns_test.cpp from the vendored utf8proc.\n"
      "#include \"console/unicode_columns_table.hpp\"\n\n#include <algorithm>\n#include <iterator>\n\n"
      "namespace skada {\n\nnamespace {\n\nstruct ColumnsRun {\n  std::uint32_t first;\n"
      "  std::uint8_t columns;\n};\n\nconstexpr ColumnsRun kRuns[] = {";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    char run[32];
    std::snprintf(run, sizeof run, "{0x%X, %d},", unsigned(runs[i].first), runs[i].columns);
    source += i % 6 == 0 ? "\n    " : " ";
    source += run;
  }
  source +=
      "\n};\n\n}  // namespace\n\nstd::size_t tabledColumns(std::uint32_t point) {\n"
      "  const auto after = std::upper_bound(std::begin(kRuns), std::end(kRuns), point,\n"
      "                                      [](std::uint32_t p, const ColumnsRun& run) { return p < run.first; });\n"
      "  return after == std::begin(kRuns) ? 1 : std::prev(after)->columns;\n}\n\n}  // namespace skada\n";
  return source;
}

TEST(UnicodeColumns, TheTableGivesUtf8procsColumnsForEveryCodePoint) {
  std::uint32_t parted = 0;
  for (std::uint32_t point = 0x300; point < kEnd; ++point) {
    if (tabledColumns(point) != std::size_t(utf8proc_charwidth(utf8proc_int32_t(point)))) {
      parted = point;
      break;
    }
  }
  if (parted != 0) {
    std::ofstream("unicode_columns_table.cpp", std::ios::binary) << tableSource(utf8procRuns());
  }
  EXPECT_EQ(parted, 0u) << "the table parts from utf8proc at U+" << std::hex << parted
                        << ": unicode_columns_table.cpp in the test's folder is the table as it must stand";
  // Beyond what UTF-8 writes, the last run's answer (no character there is any other).
  EXPECT_EQ(tabledColumns(0xFFFFFFFFu), tabledColumns(kEnd - 1));
}

}  // namespace
}  // namespace skada
