// Each mix is worked out in double from the single-precision factors, rounded half to even,
// then clamped: a mix above 255 becomes 250, one below 1 becomes 2.
#include "delay/mix_table.h"

#include <array>

#include <immintrin.h>

#include "frame/instruction_sets.h"
#include "frame/round_half_even.h"

namespace delay {
namespace {

constexpr double kFinalPartDivisor = 2.0;
constexpr int kSampleValues = 256;
// Every pair (x, p) of bytes has exactly one entry, so the table's entry count must equal 256
// squared.
static_assert(std::size_t{kSampleValues} * kSampleValues == kMixTableEntries);

// p is widened to double before the multiply, so the product of a single-precision factor and a
// byte is exact; the formula then scales the sum, and RoundHalfEven picks the integer.
std::int64_t RoundedMix(int x, int p, float mixtureFactor, double (*formula)(double)) {
  return frame::RoundHalfEven(formula(x + p * static_cast<double>(mixtureFactor)));
}

// The two checks cannot both fire, because the first leaves 250. For example, 300 becomes 250, and
// both 0 and -5 become 2.
std::uint8_t ClampMixed(std::int64_t mixed) {
  if (mixed > kLargestMix) mixed = kAboveLargestMix;
  if (mixed < kSmallestMix) mixed = kBelowSmallestMix;
  return static_cast<std::uint8_t>(mixed);
}

// The float 0.6 is widened to double, so the scale is exactly 0.60000002384185791015625, not the
// double nearest 0.6.
double FullChunkFormula(double sum) { return sum * static_cast<double>(kFullChunkScale); }

double FinalPartFormula(double sum) { return sum / kFinalPartDivisor; }

}  // namespace

namespace mix_row_paths {

// One partner at a time.
void Portable(int x, float mixtureFactor, RowOfMixes& row, std::uint8_t* entries) {
  for (std::size_t p = 0; p < row.size(); ++p) {
    const std::int64_t mixed = RoundedMix(x, int(p), mixtureFactor, FullChunkFormula);
    // The row keeps only 0, 256 or the mix itself, which is all the clamp needs. ClampMixed(0)
    // gives 2 and ClampMixed(256) gives 250, so the entries match clamping the raw mix.
    row[p] = mixed < kSmallestMix  ? kMixBelowSmallest
             : mixed > kLargestMix ? kMixAboveLargest
                                   : static_cast<std::int16_t>(mixed);
    entries[p] = ClampMixed(row[p]);
  }
}

// Eight partners at a time, in double as Portable: the product and the sum exact and the
// scaling rounded once, as there, then the rounding to an integer the processor's own,
// nearest with halves to even, as RoundHalfEven's.
[[gnu::target("avx512f,avx512vl")]] void Avx512(int x, float mixtureFactor, RowOfMixes& row,
                                                std::uint8_t* entries) {
  constexpr int kLanes = 8;
  const __m512d weight = _mm512_set1_pd(double(mixtureFactor));
  const __m512d sample = _mm512_set1_pd(double(x));
  const __m512d scale = _mm512_set1_pd(double(kFullChunkScale));
  // The lanes start at partners 0 to 7 and advance by 8, so 32 steps cover the 256 partners.
  __m512d partners = _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7);
  for (std::size_t p = 0; p < row.size(); p += kLanes) {
    const __m512d scaled =
        _mm512_mul_pd(_mm512_add_pd(sample, _mm512_mul_pd(partners, weight)), scale);
    const __m512d mixes =
        _mm512_maskz_roundscale_pd(0xFF, scaled, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __mmask8 above = _mm512_cmp_pd_mask(mixes, _mm512_set1_pd(kLargestMix), _CMP_GT_OQ);
    // The unordered "not greater or equal" compare is true for a NaN mix, so such a lane counts as
    // below the smallest.
    const __mmask8 below = _mm512_cmp_pd_mask(mixes, _mm512_set1_pd(kSmallestMix), _CMP_NGE_UQ);
    // Truncation is exact for lanes that are already whole numbers. Lanes out of range are
    // overwritten by the above and below masks.
    const __m256i mixed = _mm512_maskz_cvttpd_epi32(0xFF, mixes);
    const __m256i rounded = _mm256_mask_mov_epi32(
        _mm256_mask_mov_epi32(mixed, above, _mm256_set1_epi32(kMixAboveLargest)), below,
        _mm256_set1_epi32(kMixBelowSmallest));
    const __m256i clamped = _mm256_mask_mov_epi32(
        _mm256_mask_mov_epi32(mixed, above, _mm256_set1_epi32(kAboveLargestMix)), below,
        _mm256_set1_epi32(kBelowSmallestMix));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&row[p]), _mm256_cvtepi32_epi16(rounded));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(entries + p),
                     _mm256_maskz_cvtepi32_epi8(0xFF, clamped));
    partners = _mm512_add_pd(partners, _mm512_set1_pd(kLanes));
  }
}

}  // namespace mix_row_paths

MixTable MakeFullChunkTable(float mixtureFactor,
                            const std::function<void(int x, RoundedRow)>& seeRow) {
  // Static, so the processor is asked only on the first call.
  static const auto makeRow =
      frame::RunsAvx512Vl() ? mix_row_paths::Avx512 : mix_row_paths::Portable;
  // The padding bytes are value-initialised to 0.
  MixTable table(kMixTableEntries + kMixTablePadding);
  mix_row_paths::RowOfMixes row{};
  for (int x = 0; x < kSampleValues; ++x) {
    // Row x starts at MixIndex(x, 0) = 256 x, so the row fills 256 contiguous entries.
    makeRow(x, mixtureFactor, row, &table[MixIndex(std::uint8_t(x), 0)]);
    // The same row array is reused for every x, so the span seeRow receives is overwritten by the
    // next row.
    if (seeRow) seeRow(x, row);
  }
  return table;
}

// For example, x = 0, p = 1, m = 1 gives 0.5, which rounds half to even to 0 and is then clamped
// to 2.
std::uint8_t FinalPartMix(std::uint8_t current, std::uint8_t partner, float mixtureFactor) {
  return ClampMixed(RoundedMix(current, partner, mixtureFactor, FinalPartFormula));
}

}  // namespace delay
