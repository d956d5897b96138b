// Within a row (one x) every weight A adds the same x A to each pair's sum, so each row is
// bounded once for each weight B, over its 256 partners, and the row's bounds then moved
// by x A for each A: a few integer operations a pair, in vectors where the processor has
// AVX-512 (the only path that mixes by these sums).
#include "delay/integer_sums.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "delay/formula_lookup.h"
#include "frame/instruction_sets.h"

namespace delay {
namespace {

using Bounds = IntegerSumsSearch::Bounds;
using WeightSteps = IntegerSumsSearch::WeightSteps;
constexpr int kSteps = IntegerSumsSearch::kWeightSteps;

constexpr int kLargestShift = 15;
constexpr std::int32_t kLargestWeight = 32767;  // a signed 16-bit lane
constexpr std::int32_t kUnbounded = std::numeric_limits<std::int32_t>::max() / 2;

// The bounds on C - x A that the row's pairs set, for each weight B. Built for each
// instruction set it is searched with, like the mixing itself.
[[gnu::always_inline]] inline std::array<Bounds, kSteps> RowBounds(RoundedRow mixes, int shift,
                                                                   const WeightSteps& b) {
  const std::int32_t unit = std::int32_t{1} << shift;
  std::array<Bounds, kSteps> row{};
  for (int j = 0; j < kSteps; ++j) {
    std::int32_t lowest = -kUnbounded, highest = kUnbounded;
    for (std::int32_t p = 0; p < 256; ++p) {
      const std::int32_t mix = mixes[std::size_t(p)], partnerSum = p * b[std::size_t(j)];
      const std::int32_t low = mix == kMixBelowSmallest ? -kUnbounded : mix * unit - partnerSum;
      const std::int32_t high =
          mix == kMixAboveLargest ? kUnbounded : (mix + 1) * unit - 1 - partnerSum;
      lowest = std::max(lowest, low);
      highest = std::min(highest, high);
    }
    row[std::size_t(j)] = {lowest, highest};
  }
  return row;
}

[[VOC_AVX512_FORMULA]] std::array<Bounds, kSteps> RowBoundsAvx512(RoundedRow mixes, int shift,
                                                                  const WeightSteps& b) {
  return RowBounds(mixes, shift, b);
}

std::array<Bounds, kSteps> RowBoundsPortable(RoundedRow mixes, int shift, const WeightSteps& b) {
  return RowBounds(mixes, shift, b);
}

}  // namespace

IntegerSumsSearch::IntegerSumsSearch(float mixtureFactor)
    : rowBounds_(frame::RunsAvx512Vbmi() ? RowBoundsAvx512 : RowBoundsPortable) {
  const double scale = kFullChunkScale;
  const double scaledMixture = double(mixtureFactor) * scale;  // exact: 24 by 24 bits
  const auto fits = [&](int k) {
    return std::ldexp(std::max(scale, scaledMixture), k) < kLargestWeight;
  };
  shift_ = kLargestShift;
  while (shift_ > 0 && !fits(shift_)) --shift_;
  weightsFit_ = fits(shift_);
  if (!weightsFit_) return;
  const auto a = std::int32_t(std::floor(std::ldexp(scale, shift_)));
  const auto b = std::int32_t(std::floor(std::ldexp(scaledMixture, shift_)));
  // A weight below 0 is never needed: 0 is tried again instead.
  a_ = {a, std::max(a - 1, 0), a + 1};
  b_ = {b, std::max(b - 1, 0), b + 1};
  for (auto& row : bounds_) row.fill({-kUnbounded, kUnbounded});
}

void IntegerSumsSearch::seeRow(int x, RoundedRow mixes) {
  if (!weightsFit_) return;
  const std::array<Bounds, kSteps> row = rowBounds_(mixes, shift_, b_);
  for (std::size_t i = 0; i < kSteps; ++i) {
    const std::int32_t rowSum = x * a_[i];
    for (std::size_t j = 0; j < kSteps; ++j) {
      Bounds& bounds = bounds_[i][j];
      bounds.lowest = std::max(bounds.lowest, row[j].lowest - rowSum);
      bounds.highest = std::min(bounds.highest, row[j].highest - rowSum);
    }
  }
}

std::optional<IntegerSums> IntegerSumsSearch::found() const {
  if (!weightsFit_) return std::nullopt;
  for (std::size_t i = 0; i < kSteps; ++i) {
    for (std::size_t j = 0; j < kSteps; ++j) {
      const Bounds& bounds = bounds_[i][j];
      if (bounds.lowest <= bounds.highest) {
        return IntegerSums{b_[j] | a_[i] << 16, bounds.lowest, shift_};
      }
    }
  }
  return std::nullopt;
}

}  // namespace delay
