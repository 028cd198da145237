// A wide whole number's decimal text, and the one reading of it the fight's file needs: digits
// with an optional minus sign and nothing else, within a bound, on both sides.
#include "numbers/decimal.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace skada {
namespace {

constexpr WideInt kWidest = WideInt(~WideUnsigned(0) >> 1);

TEST(Decimal, TextOfTheWidestValuesBothWays) {
  EXPECT_EQ(decimalText(0), "0");
  EXPECT_EQ(decimalText(-1), "-1");
  EXPECT_EQ(decimalText(WideInt(1) << 64), "18446744073709551616");  // past 64 bits by one
  EXPECT_EQ(decimalText(kWidest), "170141183460469231731687303715884105727");
  EXPECT_EQ(decimalText(-kWidest - 1), "-170141183460469231731687303715884105728");
  EXPECT_EQ(decimalText(-kWidest - 1).size(), kLongestDecimal);
}

TEST(Decimal, ReadsDigitsWithinTheirBoundAndNothingElse) {
  const struct {
    std::string_view text;
    WideInt most;
    std::optional<WideInt> value;
  } cases[] = {
      {"0", 9, 0},
      {"-0", 9, 0},
      {"007", 9, 7},
      {"-12", 12, -12},
      {"13", 12, std::nullopt},
      {"-13", 12, std::nullopt},
      {"170141183460469231731687303715884105727", kWidest, kWidest},
      {"-170141183460469231731687303715884105727", kWidest, -kWidest},
      {"170141183460469231731687303715884105728", kWidest, std::nullopt},  // would wrap
      {"-170141183460469231731687303715884105728", kWidest, std::nullopt},
      {"999999999999999999999999999999999999999999", kWidest, std::nullopt},
      {"", 9, std::nullopt},
      {"-", 9, std::nullopt},
      {"+1", 9, std::nullopt},
      {" 1", 9, std::nullopt},
      {"1 ", 9, std::nullopt},
      {"1-", 9, std::nullopt},
      {"--1", 9, std::nullopt},
      {"1e3", 9999, std::nullopt},
      {"0x1", 9, std::nullopt},
      {"1\xC3\xB6", 9999, std::nullopt},
      {std::string_view("1\0", 2), 99, std::nullopt},
  };
  for (const auto& [text, most, value] : cases) {
    EXPECT_EQ(decimalWithin(text, most), value) << testing::PrintToString(std::string(text));
  }
}

}  // namespace
}  // namespace skada
