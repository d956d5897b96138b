// The fade factors walk from 1.0 down and from 0.0 up by single-precision steps of 1/98,
// each step stored back to single precision; the factors are never formed as k x step.
// Each faded sample is the exact product of the sample and its factor, rounded half to
// even. Those products are the same for every segment, so they are worked out once, for
// every sample value and ramp position, into two tables the cross-fade only looks up, and so
// is the limit of their sums to 1..255.
#include "slowdown/cross_fade.h"

#include <algorithm>
#include <array>
#include <bit>

#include "frame/round_half_even.h"

namespace slowdown {
namespace {

// 100 / (98 x 100), rounded once to single precision.
constexpr float kRampStep = 100.0f / (98.0f * 100.0f);
static_assert(std::bit_cast<std::uint32_t>(kRampStep) == 0x3C272F05);

constexpr int kSampleValues = 256;
using FadeTable = std::array<std::array<std::uint8_t, kSampleValues>, kRampLength>;

// Rounded products of every sample value with the factors that start at `first` and move by
// `step` per ramp position (float arithmetic: every step is stored as single precision).
FadeTable MakeFadeTable(float first, float step) {
  FadeTable table{};
  float factor = first;
  for (auto& row : table) {
    for (int sample = 0; sample < kSampleValues; ++sample) {
      double product = static_cast<double>(sample) * static_cast<double>(factor);
      row[sample] = static_cast<std::uint8_t>(frame::RoundHalfEven(product));
    }
    factor += step;
  }
  return table;
}

// Every sum of two faded samples (0..510) limited to 1..255.
std::array<std::uint8_t, 2 * kSampleValues - 1> MakeLimitTable() {
  std::array<std::uint8_t, 2 * kSampleValues - 1> table{};
  for (std::size_t sum = 0; sum < table.size(); ++sum) {
    table[sum] = static_cast<std::uint8_t>(std::clamp(int(sum), 1, 255));
  }
  return table;
}

struct FadeTables {
  FadeTable out = MakeFadeTable(1.0f, -kRampStep);
  FadeTable in = MakeFadeTable(0.0f, kRampStep);
  std::array<std::uint8_t, 2 * kSampleValues - 1> limited = MakeLimitTable();
};

const FadeTables& Tables() {
  static const FadeTables tables;
  return tables;
}

}  // namespace

void CrossFade(const std::uint8_t* fadingOut, const std::uint8_t* fadingIn, std::uint8_t* mixed) {
  const FadeTables& tables = Tables();
  for (int k = 0; k < kRampLength; ++k) {
    mixed[k] = tables.limited[tables.out[k][fadingOut[k]] + tables.in[k][fadingIn[k]]];
  }
}

}  // namespace slowdown
