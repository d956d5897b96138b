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

// The clamped, rounded `formula`(x + p * m).
template <class Formula>
std::uint8_t Mix(int x, int p, float mixtureFactor, Formula formula) {
  double sum = x + p * static_cast<double>(mixtureFactor);
  return ClampMixed(frame::RoundHalfEven(formula(sum)));
}

double FullChunkFormula(double sum) { return sum * static_cast<double>(kFullChunkScale); }

double FinalPartFormula(double sum) { return sum / kFinalPartDivisor; }

}  // namespace

MixTable MakeFullChunkTable(float mixtureFactor) {
  MixTable table(kMixTableEntries + kMixTablePadding);
  for (int x = 0; x < kSampleValues; ++x) {
    for (int p = 0; p < kSampleValues; ++p) {
      table[MixIndex(x, p)] = Mix(x, p, mixtureFactor, FullChunkFormula);
    }
  }
  return table;
}

std::uint8_t FinalPartMix(std::uint8_t current, std::uint8_t partner, float mixtureFactor) {
  return Mix(current, partner, mixtureFactor, FinalPartFormula);
}

}  // namespace delay
