// Each entry is worked out in double from the single-precision factors, rounded half to
// even, then clamped: above 255 becomes 250, below 1 becomes 2.
#include "delay/mix_table.h"

#include "frame/round_half_even.h"

namespace delay {
namespace {

constexpr double kFinalPartDivisor = 2.0;
constexpr int kSampleValues = 256;
static_assert(std::size_t{kSampleValues} * kSampleValues == kMixTableEntries);

std::uint8_t ClampMixed(std::int64_t mixed) {
  if (mixed > kLargestMix) mixed = kAboveLargestMix;
  if (mixed < kSmallestMix) mixed = kBelowSmallestMix;
  return static_cast<std::uint8_t>(mixed);
}

// Fills a table with the clamped, rounded `formula`(x + p * m) for every pair (x, p).
template <class Formula>
MixTable MakeTable(float mixtureFactor, Formula formula) {
  MixTable table(kMixTableEntries + kMixTablePadding);
  for (int x = 0; x < kSampleValues; ++x) {
    for (int p = 0; p < kSampleValues; ++p) {
      double sum = x + p * static_cast<double>(mixtureFactor);
      table[MixIndex(x, p)] = ClampMixed(frame::RoundHalfEven(formula(sum)));
    }
  }
  return table;
}

}  // namespace

MixTable MakeFullChunkTable(float mixtureFactor) {
  return MakeTable(mixtureFactor,
                   [](double sum) { return sum * static_cast<double>(kFullChunkScale); });
}

MixTable MakeFinalPartTable(float mixtureFactor) {
  return MakeTable(mixtureFactor, [](double sum) { return sum / kFinalPartDivisor; });
}

}  // namespace delay
