// The formula's constants for a mixture: the 16-bit pair weights where the sums are exact,
// otherwise the integer sums where the search finds them, otherwise the checked sums' tie
// margin and the split of the mixture with its own margin, or none beyond the bounds.
#include "delay/full_chunk_formula.h"

#include <cmath>
#include <utility>

#include "delay/mix_table.h"

namespace delay {
namespace {

constexpr float kTieMargin = 0x1p-13f;
constexpr float kSmallestMixture = 0x1p-20f;
constexpr float kLargestMixture = 0x1p14f;
constexpr int kLargestShift = 14;  // 2^a must stay a positive 16-bit weight
constexpr double kLargestWeight = 32767;
constexpr int kGridStep = 3;  // every 3rd value: prime to 2 and 5, so decimal mixtures show
constexpr double kCommonNearTies = 1.0 / 100;

bool BoundsHold(float m) { return m == 0 || (m >= kSmallestMixture && m <= kLargestMixture); }

// Whether the checked sums would find pairs near a tie commonly: z worked out exactly in
// double, before its rounding down, which moves it by far less than the margin.
bool NearTiesAreCommon(float m) {
  int pairs = 0;
  int near = 0;
  for (int x = 0; x < 256; x += kGridStep) {
    for (int p = 0; p < 256; p += kGridStep) {
      const float sum = std::fma(float(p), m, float(x));
      const double z = double(sum) * double(kFullChunkScale) + double(kTieMargin - 0.5f);
      near += z - std::floor(z) < 2 * double(kTieMargin) ? 1 : 0;
      ++pairs;
    }
  }
  return near >= kCommonNearTies * pairs;
}

// The checked and split sums' constants, the way left open. The split is for the least
// power of two 2^k above every sum x + p m: mh, m rounded down to a multiple of 2^(k-24),
// fl(ml s), and the margin e.
FullChunkFormula CheckedAndSplitSums(float m) {
  const int k = std::ilogb(255.0 * (1.0 + double(m))) + 1;
  const double unit = std::ldexp(1.0, k - 24);
  const auto high = float(std::floor(double(m) / unit) * unit);
  const float lowScaled = (m - high) * kFullChunkScale;
  const auto splitMargin = float(std::ldexp(1.0, -22) + std::ldexp(1.0, k - 37));
  return {.work = FormulaWork::kCheckedSums,
          .mixture = m,
          .tieMargin = kTieMargin,
          .mixtureHigh = high,
          .mixtureLowScaled = lowScaled,
          .splitTieMargin = splitMargin};
}

// The exact sums where m is a small multiple of a power of two, the table alone beyond the
// bounds; none for other mixtures.
std::optional<FullChunkFormula> ExactSumsOrTableOnly(float m) {
  if (!BoundsHold(m)) return FullChunkFormula{.work = FormulaWork::kTableOnly, .mixture = m};
  for (int shift = 0; shift <= kLargestShift; ++shift) {
    const double weight = std::ldexp(double(m), shift);
    if (weight == std::floor(weight) && weight <= kLargestWeight) {
      const std::int32_t weights = std::int32_t(weight) | std::int32_t(1) << (16 + shift);
      return FullChunkFormula{.work = FormulaWork::kExactSums,
                              .pairWeights = weights,
                              .pairScale = std::ldexp(kFullChunkScale, -shift),
                              .mixture = m};
    }
  }
  return std::nullopt;
}

// The narrow integer sums where the search found them, else the wide ones, else the split
// sums where near ties are common, else the checked sums. The constants of every way found
// are kept whichever is taken: each holds.
FullChunkFormula IntegerSplitOrCheckedSums(float m, const std::optional<IntegerSums>& narrow,
                                           const std::optional<IntegerSums>& wide) {
  FullChunkFormula formula = CheckedAndSplitSums(m);
  formula.narrowSums = narrow;
  formula.integerSums = wide;
  if (narrow) {
    formula.work = FormulaWork::kNarrowSums;
  } else if (wide) {
    formula.work = FormulaWork::kIntegerSums;
  } else if (NearTiesAreCommon(m)) {
    formula.work = FormulaWork::kSplitSums;
  }
  return formula;
}

}  // namespace

FullChunkRule MakeFullChunkRule(float m) {
  if (const std::optional<FullChunkFormula> formula = ExactSumsOrTableOnly(m)) {
    return {MakeFullChunkTable(m), *formula};
  }
  IntegerSumsSearch narrow(m, SumWidth::kNarrow), wide(m, SumWidth::kWide);
  MixTable table = MakeFullChunkTable(m, [&](int x, RoundedRow row) {
    narrow.seeRow(x, row);
    wide.seeRow(x, row);
  });
  return {std::move(table), IntegerSplitOrCheckedSums(m, narrow.found(), wide.found())};
}

}  // namespace delay
