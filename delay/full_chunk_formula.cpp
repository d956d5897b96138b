// The formula's constants for a mixture: the 16-bit pair weights where the sums are exact,
// otherwise the proven tie margin, or none beyond the bounds.
#include "delay/full_chunk_formula.h"

#include <cmath>

#include "delay/mix_table.h"

namespace delay {
namespace {

constexpr float kTieMargin = 0x1p-13f;
constexpr float kSmallestMixture = 0x1p-20f;
constexpr float kLargestMixture = 0x1p14f;
constexpr int kLargestShift = 14;  // 2^a must stay a positive 16-bit weight
constexpr double kLargestWeight = 32767;

bool BoundsHold(float m) { return m == 0 || (m >= kSmallestMixture && m <= kLargestMixture); }

}  // namespace

FullChunkFormula MakeFullChunkFormula(float m) {
  if (!BoundsHold(m)) return {FormulaWork::kTableOnly, 0, 0, m, 0};
  for (int shift = 0; shift <= kLargestShift; ++shift) {
    const double weight = std::ldexp(double(m), shift);
    if (weight == std::floor(weight) && weight <= kLargestWeight) {
      const std::int32_t weights = std::int32_t(weight) | std::int32_t(1) << (16 + shift);
      return {FormulaWork::kExactSums, weights, std::ldexp(kFullChunkScale, -shift), m, 0};
    }
  }
  return {FormulaWork::kCheckedSums, 0, 0, m, kTieMargin};
}

}  // namespace delay
