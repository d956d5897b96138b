// Within a row (one x) every weight A adds the same term of x to each pair's sum, so each
// row is bounded once for each weight B, over its 256 partners, and the row's bounds then
// moved by that term for each A: a few integer operations a pair, in vectors where the
// processor has AVX-512 (the only path that mixes by these sums).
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

constexpr std::int32_t kUnbounded = std::numeric_limits<std::int32_t>::max() / 2;

// What each width allows: the largest weight, the largest shift k, and the bits by which a
// narrow term's product is shifted down (K = k + that).
struct WidthLimits {
  std::int32_t largestWeight;
  int largestShift;
  int termShift;
};
constexpr WidthLimits kWide{32767, 15, 0};    // a signed 16-bit lane
constexpr WidthLimits kNarrow{65535, 16, 8};  // an unsigned 16-bit lane
constexpr std::int32_t kLargestNarrowSum = 65535;

constexpr const WidthLimits& LimitsOf(SumWidth width) {
  return width == SumWidth::kWide ? kWide : kNarrow;
}

// A sample's or a partner's term of the sum: its weight's product, shifted down for the
// narrow sums.
constexpr std::int32_t Term(std::int32_t value, std::int32_t weight, int termShift) {
  return (value * weight) >> termShift;
}

// The bounds on C less the sample's term that the row's pairs set, for each weight B. Built
// for each instruction set and width it is searched with, like the mixing itself.
template <int kTermShift>
[[gnu::always_inline]] inline std::array<Bounds, kSteps> RowBounds(RoundedRow mixes, int shift,
                                                                   const WeightSteps& b) {
  const std::int32_t unit = std::int32_t{1} << shift;
  std::array<Bounds, kSteps> row{};
  for (int j = 0; j < kSteps; ++j) {
    std::int32_t lowest = -kUnbounded, highest = kUnbounded;
    for (std::int32_t p = 0; p < 256; ++p) {
      const std::int32_t mix = mixes[std::size_t(p)];
      const std::int32_t partnerSum = Term(p, b[std::size_t(j)], kTermShift);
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

template <int kTermShift>
[[VOC_AVX512_FORMULA]] std::array<Bounds, kSteps> RowBoundsAvx512(RoundedRow mixes, int shift,
                                                                  const WeightSteps& b) {
  return RowBounds<kTermShift>(mixes, shift, b);
}

template <int kTermShift>
std::array<Bounds, kSteps> RowBoundsPortable(RoundedRow mixes, int shift, const WeightSteps& b) {
  return RowBounds<kTermShift>(mixes, shift, b);
}

template <int kTermShift>
IntegerSumsSearch::RowBoundsOn RowBoundsHere() {
  return frame::RunsAvx512Vbmi() ? RowBoundsAvx512<kTermShift> : RowBoundsPortable<kTermShift>;
}

}  // namespace

IntegerSumsSearch::IntegerSumsSearch(float mixtureFactor, SumWidth width)
    : width_(width),
      rowBounds_(width == SumWidth::kWide ? RowBoundsHere<kWide.termShift>()
                                          : RowBoundsHere<kNarrow.termShift>()) {
  const WidthLimits& limits = LimitsOf(width);
  const double scale = kFullChunkScale;
  const double scaledMixture = double(mixtureFactor) * scale;  // exact: 24 by 24 bits
  // The largest weights tried fit, and for the narrow sums their largest sum of terms leaves
  // room below 2^16 for an offset of one unit.
  const auto fits = [&](int k) {
    const double a = std::floor(std::ldexp(scale, k + limits.termShift)) + 1;
    const double b = std::floor(std::ldexp(scaledMixture, k + limits.termShift)) + 1;
    if (std::max(a, b) > limits.largestWeight) return false;
    return width == SumWidth::kWide ||
           std::floor(255 * a / 256) + std::floor(255 * b / 256) + std::ldexp(1.0, k) <=
               kLargestNarrowSum;
  };
  shift_ = limits.largestShift;
  while (shift_ > 0 && !fits(shift_)) --shift_;
  possible_ = fits(shift_);
  if (!possible_) return;
  const int weightShift = shift_ + limits.termShift;
  const auto a = std::int32_t(std::floor(std::ldexp(scale, weightShift)));
  const auto b = std::int32_t(std::floor(std::ldexp(scaledMixture, weightShift)));
  // A weight below 0 is never needed: 0 is tried again instead.
  a_ = {a, std::max(a - 1, 0), a + 1};
  b_ = {b, std::max(b - 1, 0), b + 1};
  for (auto& row : bounds_) row.fill({-kUnbounded, kUnbounded});
}

// Once no weights can serve any more, the rows that follow are not looked at.
void IntegerSumsSearch::seeRow(int x, RoundedRow mixes) {
  if (!possible_) return;
  const std::array<Bounds, kSteps> row = rowBounds_(mixes, shift_, b_);
  bool anyServes = false;
  for (std::size_t i = 0; i < kSteps; ++i) {
    const std::int32_t rowSum = term(x, a_[i]);
    for (std::size_t j = 0; j < kSteps; ++j) {
      Bounds& bounds = bounds_[i][j];
      bounds.lowest = std::max(bounds.lowest, row[j].lowest - rowSum);
      bounds.highest = std::min(bounds.highest, row[j].highest - rowSum);
      anyServes = anyServes || bounds.lowest <= bounds.highest;
    }
  }
  possible_ = anyServes;
}

std::optional<IntegerSums> IntegerSumsSearch::found() const {
  if (!possible_) return std::nullopt;
  for (std::size_t i = 0; i < kSteps; ++i) {
    for (std::size_t j = 0; j < kSteps; ++j) {
      const Bounds& bounds = bounds_[i][j];
      const std::int32_t offset =
          width_ == SumWidth::kWide ? bounds.lowest : std::max(bounds.lowest, 0);
      const bool inLane = width_ == SumWidth::kWide ||
                          term(255, a_[i]) + term(255, b_[j]) + offset <= kLargestNarrowSum;
      if (offset <= bounds.highest && inLane) {
        const auto weights = std::uint32_t(b_[j]) | std::uint32_t(a_[i]) << 16;
        return IntegerSums{std::int32_t(weights), offset, shift_};
      }
    }
  }
  return std::nullopt;
}

std::int32_t IntegerSumsSearch::term(int value, std::int32_t weight) const {
  return Term(value, weight, LimitsOf(width_).termShift);
}

}  // namespace delay
