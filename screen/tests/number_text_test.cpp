// Number text: the sign place, the digits, and single-precision values cut to seven
// significant digits.
#include "screen/number_text.h"

#include <gtest/gtest.h>

namespace screen {
namespace {

TEST(NumberText, IntegersTakeABlankOrAMinusBeforeTheirDigits) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  // Each case goes through the 64-bit overload. -5 takes the magnitude 5 and a leading minus, and
  // 0 takes a blank.
  for (Case c : {Case{0, " 0"},
                 {32, " 32"},
                 {11111, " 11111"},
                 {-5, "-5"},
                 {1000000, " 1000000"},
                 {2147483647, " 2147483647"}}) {
    EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  }
}

TEST(NumberText, SinglePrecisionValuesShowAtMostSevenSignificantDigits) {
  struct Case {
    float value;
    const char* text;
  };
  // Decimals are 7 minus the integer digits, and trailing zeros are then dropped. For 802.00006
  // that is 3 digits and 4 decimals, so "802.0001". For 0.1f it is 1 digit and 6 decimals:
  // "0.100000" trims to "0.1". For 1234567 it is 7 digits and no decimals.
  for (Case c : {Case{0.0f, " 0"},
                 {30.0f, " 30"},
                 {802.00006103515625f, " 802.0001"},
                 {810.99993896484375f, " 810.9999"},
                 {0.5f, " 0.5"},
                 {9999.0f, " 9999"},
                 {1.25f, " 1.25"},
                 {-2.5f, "-2.5"},
                 {0.1f, " 0.1"},
                 {1234567.0f, " 1234567"},
                 {99.99f, " 99.99"}}) {
    EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  }
}

}  // namespace
}  // namespace screen
