// The inline rounding against worked values and against the maths library's own rounding in
// the default mode, over halves, their neighbours and the magnitudes where the units bit
// runs out.
#include "frame/round_half_even.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace frame {
namespace {

TEST(RoundHalfEven, WorkedValues) {
  const struct {
    double value;
    std::int64_t rounded;
  } cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {0.49999999999999994, 0},
      {2.5000000000000004, 3},
      {76.80000305, 77},
      {4.50000018, 5},
      {0x1p52 - 0.5, 4503599627370496},  // a half just below 2^52, to the even neighbour
      {0x1p52 + 1, 4503599627370497},    // beyond, every double is an integer already
      {-0x1p53, -9007199254740992},
      {0.0, 0},
      {-0.0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

TEST(RoundHalfEven, AgreesWithTheLibraryRounding) {
  std::mt19937_64 random(20);
  std::uniform_int_distribution<std::int64_t> whole(-(std::int64_t{1} << 53),
                                                    std::int64_t{1} << 53);
  for (int i = 0; i < 200000; ++i) {
    const double half = double(whole(random) / 4) + 0.5;
    for (double value : {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300),
                         std::ldexp(double(whole(random)), -int(i % 60))}) {
      ASSERT_EQ(RoundHalfEven(value), std::int64_t(std::nearbyint(value))) << value;
    }
  }
}

}  // namespace
}  // namespace frame
