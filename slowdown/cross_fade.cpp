// The fade factors walk from 1.0 down and from 0.0 up by single-precision steps of 1/98,
// each step stored back to single precision; the factors are never formed as k x step.
// Each faded sample is the exact product of the sample and its factor, rounded half to
// even. The cross-fade forms those products with integers: for every ramp position the
// compiler finds a multiplier M, the factor in 15-bit fixed point, for which
// (sample x M + 2^14) >> 15 is the rounded product for each of the 256 sample values, and
// checks it against all 256 exact products, so no build can hold a multiplier that rounds
// one of them otherwise. M fits a signed 16-bit lane, whose rounding multiply (AVX2's
// vpmulhrsw) is that very formula: where the processor has AVX2, sixteen positions are faded
// at a time; the bytes are the same.
#include "slowdown/cross_fade.h"

#include <algorithm>
#include <array>
#include <bit>

#include <immintrin.h>

#include "frame/instruction_sets.h"

namespace slowdown {
namespace {

// 100 / (98 x 100), rounded once to single precision.
constexpr float kRampStep = 100.0f / (98.0f * 100.0f);
static_assert(std::bit_cast<std::uint32_t>(kRampStep) == 0x3C272F05);

constexpr int kSampleValues = 256;
constexpr int kFractionBits = 15;
constexpr std::int32_t kHalf = std::int32_t{1} << (kFractionBits - 1);
constexpr std::int32_t kLargestMultiplier = 32767;  // a signed 16-bit lane

// sample x factor rounded half to even, worked out exactly from the factor's significand and
// exponent (a non-negative float without subnormals, as every fade factor is).
constexpr std::int64_t RoundedProduct(int sample, float factor) {
  const auto bits = std::bit_cast<std::uint32_t>(factor);
  const int exponent = int(bits >> 23);
  if (exponent == 0) return 0;
  const std::int64_t product = sample * std::int64_t((bits & 0x7FFFFF) | 0x800000);
  const int shift = 150 - exponent;  // factor = significand / 2^shift
  if (shift <= 0) return product << -shift;
  const std::int64_t units = product >> shift;
  const std::int64_t rest = product - (units << shift);
  const std::int64_t half = std::int64_t{1} << (shift - 1);
  return rest > half || (rest == half && units % 2 == 1) ? units + 1 : units;
}

// A sample faded by a fixed-point multiplier: what every path works out.
constexpr std::int32_t Faded(std::int32_t multiplier, std::int32_t sample) {
  return (sample * multiplier + kHalf) >> kFractionBits;
}

// Whether the multiplier fits a lane and fades every sample value like the factor.
constexpr bool FadesLikeFactor(std::int32_t multiplier, float factor) {
  if (multiplier < 0 || multiplier > kLargestMultiplier) return false;
  for (int sample = 0; sample < kSampleValues; ++sample) {
    if (Faded(multiplier, sample) != RoundedProduct(sample, factor)) return false;
  }
  return true;
}

constexpr std::int16_t kNoMultiplier = -1;

// The multiplier nearest the factor x 2^15 that fades every sample value like the factor.
constexpr std::int16_t MultiplierFor(float factor) {
  constexpr std::int32_t kReach = 8;
  const auto nearest = std::int32_t(RoundedProduct(1, factor * float(1 << kFractionBits)));
  for (std::int32_t distance = 0; distance <= kReach; ++distance) {
    for (std::int32_t multiplier : {nearest + distance, nearest - distance}) {
      if (FadesLikeFactor(multiplier, factor)) return std::int16_t(multiplier);
    }
  }
  return kNoMultiplier;
}

using Multipliers = std::array<std::int16_t, kRampLength>;

// The multipliers of the factors that start at `first` and move by `step` per ramp position
// (float arithmetic: every step is stored as single precision).
constexpr Multipliers MakeMultipliers(float first, float step) {
  Multipliers multipliers{};
  float factor = first;
  for (std::int16_t& multiplier : multipliers) {
    multiplier = MultiplierFor(factor);
    factor += step;
  }
  return multipliers;
}

constexpr Multipliers kFadeOut = MakeMultipliers(1.0f, -kRampStep);
constexpr Multipliers kFadeIn = MakeMultipliers(0.0f, kRampStep);

constexpr bool EveryFactorHasAMultiplier() {
  return std::ranges::find(kFadeOut, kNoMultiplier) == kFadeOut.end() &&
         std::ranges::find(kFadeIn, kNoMultiplier) == kFadeIn.end();
}
static_assert(EveryFactorHasAMultiplier());

// A mixed pair limited to 1..255.
std::uint8_t Mixed(int position, std::uint8_t out, std::uint8_t in) {
  const auto k = std::size_t(position);
  return std::uint8_t(std::clamp(int(Faded(kFadeOut[k], out) + Faded(kFadeIn[k], in)), 1, 255));
}

// Sixteen samples from `samples`, each faded by its position's multiplier, as 16-bit lanes:
// the rounding multiply gives (sample x M + 2^14) >> 15 exactly.
[[gnu::target("avx2")]] __m256i FadedSixteen(const Multipliers& multipliers, int position,
                                             const std::uint8_t* samples) {
  const __m256i values =
      _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + position)));
  const __m256i factors =
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(multipliers.data() + position));
  return _mm256_mulhrs_epi16(values, factors);
}

// Sixteen positions at a time: both faded samples summed, raised to at least 1 and packed
// back to bytes with unsigned saturation, which limits them to 255.
[[gnu::target("avx2")]] void CrossFadeSixteen(int position, const std::uint8_t* fadingOut,
                                              const std::uint8_t* fadingIn, std::uint8_t* mixed) {
  const __m256i sums =
      _mm256_max_epi16(_mm256_add_epi16(FadedSixteen(kFadeOut, position, fadingOut),
                                        FadedSixteen(kFadeIn, position, fadingIn)),
                       _mm256_set1_epi16(1));
  const __m128i bytes =
      _mm_packus_epi16(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(mixed + position), bytes);
}

}  // namespace

namespace cross_fade_paths {

void Portable(const std::uint8_t* fadingOut, const std::uint8_t* fadingIn, std::uint8_t* mixed) {
  for (int k = 0; k < kRampLength; ++k) mixed[k] = Mixed(k, fadingOut[k], fadingIn[k]);
}

[[gnu::target("avx2")]] void Avx2(const std::uint8_t* fadingOut, const std::uint8_t* fadingIn,
                                  std::uint8_t* mixed) {
  // The last step ends at the ramp's end and mixes again some positions the step before
  // mixed, to the same bytes.
  constexpr int kLastStep = kRampLength - 16;
  for (int k = 0; k < kLastStep; k += 16) CrossFadeSixteen(k, fadingOut, fadingIn, mixed);
  CrossFadeSixteen(kLastStep, fadingOut, fadingIn, mixed);
}

}  // namespace cross_fade_paths

void CrossFade(const std::uint8_t* fadingOut, const std::uint8_t* fadingIn, std::uint8_t* mixed) {
  static const auto fade = frame::RunsAvx2() ? cross_fade_paths::Avx2 : cross_fade_paths::Portable;
  fade(fadingOut, fadingIn, mixed);
}

}  // namespace slowdown
