#include "console/output.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace skada {
namespace {

TEST(Output, WritesNumbersInPlainDecimal) {
  StringSink sink;
  {
    Output out(sink);
    const WideInt values[] = {0, 7, -7, 1000000, std::numeric_limits<std::int64_t>::max(),
                              std::numeric_limits<std::int64_t>::min()};
    for (WideInt v : values) {
      out.number(v);
      out.text(" ");
    }
    out.number(WideInt(std::numeric_limits<std::int64_t>::max()) * 100);
    out.text(" ");
    out.number(-(WideInt(1) << 126) * 2);  // the most negative wide value
  }
  EXPECT_EQ(sink.text,
            "0 7 -7 1000000 9223372036854775807 -9223372036854775808 922337203685477580700 "
            "-170141183460469231731687303715884105728");
}

TEST(Output, HoldsTextUntilFlushedAndKeepsOrderAcrossAFullBuffer) {
  StringSink sink;
  Output out(sink);
  out.text("Fråga: ");
  EXPECT_EQ(sink.text, "");
  out.flush();
  EXPECT_EQ(sink.text, "Fråga: ");

  std::string expected = sink.text;
  std::string big(70000, 'x');
  for (int i = 0; i < 3; ++i) {
    out.text("rad\n");
    out.text(big);
    expected += "rad\n" + big;
  }
  out.flush();
  EXPECT_EQ(sink.text, expected);
}

}  // namespace
}  // namespace skada
