// Each mix is worked out in double from the single-precision factors, rounded half to even,
// then clamped: a mix above 255 becomes 250, one below 1 becomes 2.
#include "delay/mix_table.h"

#include <array>

#include "frame/round_half_even.h"

namespace delay {
namespace {

constexpr double kFinalPartDivisor = 2.0;
constexpr int kSampleValues = 256;
static_assert(std::size_t{kSampleValues} * kSampleValues == kMixTableEntries);

std::int64_t RoundedMix(int x, int p, float mixtureFactor, double (*formula)(double)) {
  return frame::RoundHalfEven(formula(x + p * static_cast<double>(mixtureFactor)));
}

std::uint8_t ClampMixed(std::int64_t mixed) {
  if (mixed > kLargestMix) mixed = kAboveLargestMix;
  if (mixed < kSmallestMix) mixed = kBelowSmallestMix;
  return static_cast<std::uint8_t>(mixed);
}

double FullChunkFormula(double sum) { return sum * static_cast<double>(kFullChunkScale); }

double FinalPartFormula(double sum) { return sum / kFinalPartDivisor; }

}  // namespace

MixTable MakeFullChunkTable(float mixtureFactor,
                            const std::function<void(int x, RoundedRow)>& seeRow) {
  MixTable table(kMixTableEntries + kMixTablePadding);
  std::array<std::int16_t, kSampleValues> row{};
  for (int x = 0; x < kSampleValues; ++x) {
    for (int p = 0; p < kSampleValues; ++p) {
      const std::int64_t mixed = RoundedMix(x, p, mixtureFactor, FullChunkFormula);
      row[std::size_t(p)] = mixed < kSmallestMix  ? kMixBelowSmallest
                            : mixed > kLargestMix ? kMixAboveLargest
                                                  : static_cast<std::int16_t>(mixed);
      table[MixIndex(std::uint8_t(x), std::uint8_t(p))] = ClampMixed(row[std::size_t(p)]);
    }
    if (seeRow) seeRow(x, row);
  }
  return table;
}

std::uint8_t FinalPartMix(std::uint8_t current, std::uint8_t partner, float mixtureFactor) {
  return ClampMixed(RoundedMix(current, partner, mixtureFactor, FinalPartFormula));
}

}  // namespace delay
