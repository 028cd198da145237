// The whole numbers of a JSON record: numbers as far as a double holds every whole number, strings
// of digits beyond, on both sides.
#include "listeners/json_values.hpp"

#include <gtest/gtest.h>

#include <string>

namespace skada {
namespace {

std::string written(WideInt value) {
  StringSink sink;
  {
    Output out(sink);
    json::whole(out, value);
  }
  return sink.text;
}

TEST(JsonWhole, NumbersUpTo2To53StringsBeyond) {
  const WideInt exact = WideInt(1) << 53;
  EXPECT_EQ(written(0), "0");
  EXPECT_EQ(written(exact), "9007199254740992");
  EXPECT_EQ(written(exact + 1), "\"9007199254740993\"");
  EXPECT_EQ(written(-exact), "-9007199254740992");
  EXPECT_EQ(written(-exact - 1), "\"-9007199254740993\"");
  const WideInt widest = WideInt(~(__extension__(unsigned __int128)(0)) >> 1);
  EXPECT_EQ(written(widest), "\"170141183460469231731687303715884105727\"");
  EXPECT_EQ(written(-widest - 1), "\"-170141183460469231731687303715884105728\"");
}

TEST(JsonString, EscapedAsJson) {
  EXPECT_EQ(json::quoted("Öra: \"Hör\" -1.\\\n\t"), "\"Öra: \\\"Hör\\\" -1.\\\\\\n\\t\"");
}

}  // namespace
}  // namespace skada
