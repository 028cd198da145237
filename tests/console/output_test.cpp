#include "console/output.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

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

// A number whose digits do not all fit in what is left of the buffer comes out whole after the
// text before it, whether none, some or all of its digits would have fitted.
TEST(Output, NumbersAtTheEndOfAFullBufferComeOutWhole) {
  const WideInt mostNegative = -(WideInt(1) << 126) * 2;  // 40 bytes: the longest number
  for (std::size_t room : {0, 1, 39, 40, 41}) {
    StringSink sink;
    const std::string before((1 << 16) - room, 'x');
    {
      Output out(sink);
      out.text(before);
      out.number(mostNegative);
      out.number(7);
    }
    EXPECT_EQ(sink.text, before + "-1701411834604692317316873037158841057287") << "room " << room;
  }
}

// Runs of texts of every length the copy treats apart (none, under 8, to 16, 32, 64, 256 and
// beyond), across many fills of the buffer, come out whole and in order.
TEST(Output, KnowsWhetherWhatWasWrittenEndsALine) {
  StringSink sink;
  Output out(sink);
  EXPECT_TRUE(out.endsLine());  // nothing written: a fresh line
  out.text("Försvararens styrka: ");
  EXPECT_FALSE(out.endsLine());
  out.flush();
  EXPECT_FALSE(out.endsLine());  // also once it has gone to the sink
  out.text("\n");
  EXPECT_TRUE(out.endsLine());
  out.flush();
  out.text(std::string(1 << 17, 'x'));  // a piece larger than the buffer goes straight on
  EXPECT_FALSE(out.endsLine());
  out.text(std::string(1 << 17, '\n'));
  EXPECT_TRUE(out.endsLine());
}

TEST(Output, RunsOfTextsOfEveryLengthComeOutWhole) {
  std::string alphabet;
  for (int i = 0; i < 600; ++i) alphabet += char('a' + i % 26);
  std::vector<std::string_view> pieces;
  for (std::size_t size : {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 255, 256, 257, 599}) {
    pieces.push_back(std::string_view(alphabet).substr(size % 5, size));
  }
  std::vector<int> order;
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    int piece = (i * 7 + i / 3) % int(pieces.size());
    order.push_back(piece);
    expected += pieces[std::size_t(piece)];
  }
  StringSink sink;
  Output out(sink);
  out.text("<");
  for (int piece : order) out.text(pieces[std::size_t(piece)]);
  out.text(">");
  out.flush();
  EXPECT_EQ(sink.text, "<" + expected + ">");
}

}  // namespace
}  // namespace skada
