// The fade factors walk from 1.0 down and from 0.0 up by single-precision steps of 1/98,
// each step stored back to single precision; the factors are never formed as k x step.
// Each faded sample is the exact product of the sample and its factor, rounded half to
// even. The cross-fade forms those products with integers: for every ramp position the
// compiler finds a multiplier M, the factor in 24-bit fixed point, for which
// (sample x M + 2^23) >> 24 is the rounded product for each of the 256 sample values, and
// checks it against all 256 exact products, so no build can hold a multiplier that rounds
// one of them otherwise. Where the processor has AVX2, eight positions are faded at a time;
// the bytes are the same.
#include "slowdown/cross_fade.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include <immintrin.h>

#include "frame/instruction_sets.h"

namespace slowdown {
namespace {

// 100 / (98 x 100), rounded once to single precision.
constexpr float kRampStep = 100.0f / (98.0f * 100.0f);
static_assert(std::bit_cast<std::uint32_t>(kRampStep) == 0x3C272F05);

constexpr int kSampleValues = 256;
constexpr int kFractionBits = 24;
constexpr std::uint32_t kHalf = std::uint32_t{1} << (kFractionBits - 1);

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

// A sample faded by a fixed-point multiplier, in the 32-bit arithmetic of every path.
constexpr std::uint32_t Faded(std::uint32_t multiplier, std::uint32_t sample) {
  return (sample * multiplier + kHalf) >> kFractionBits;
}

constexpr bool FadesLikeFactor(std::uint32_t multiplier, float factor) {
  for (int sample = 0; sample < kSampleValues; ++sample) {
    if (Faded(multiplier, std::uint32_t(sample)) != RoundedProduct(sample, factor)) return false;
  }
  return true;
}

constexpr std::uint32_t kNoMultiplier = 0xFFFFFFFF;  // above every factor x 2^24

// The multiplier nearest the factor x 2^24 that fades every sample value like the factor.
constexpr std::uint32_t MultiplierFor(float factor) {
  constexpr std::uint32_t kReach = 8;
  const auto nearest = std::uint32_t(RoundedProduct(1, factor * float(1 << kFractionBits)));
  for (std::uint32_t distance = 0; distance <= kReach; ++distance) {
    if (FadesLikeFactor(nearest + distance, factor)) return nearest + distance;
    if (distance <= nearest && FadesLikeFactor(nearest - distance, factor)) {
      return nearest - distance;
    }
  }
  return kNoMultiplier;
}

using Multipliers = std::array<std::uint32_t, kRampLength>;

// The multipliers of the factors that start at `first` and move by `step` per ramp position
// (float arithmetic: every step is stored as single precision).
constexpr Multipliers MakeMultipliers(float first, float step) {
  Multipliers multipliers{};
  float factor = first;
  for (std::uint32_t& multiplier : multipliers) {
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

// Eight samples from `samples`, each faded by its position's multiplier, as 32-bit lanes.
[[gnu::target("avx2")]] __m256i FadedEight(const Multipliers& multipliers, int position,
                                           const std::uint8_t* samples) {
  const __m256i values =
      _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples + position)));
  const __m256i factors =
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(multipliers.data() + position));
  const __m256i scaled = _mm256_mullo_epi32(values, factors);
  return _mm256_srli_epi32(_mm256_add_epi32(scaled, _mm256_set1_epi32(kHalf)), kFractionBits);
}

// Eight positions at a time: both faded samples summed, limited and packed back to bytes.
[[gnu::target("avx2")]] void CrossFadeEight(int position, const std::uint8_t* fadingOut,
                                            const std::uint8_t* fadingIn, std::uint8_t* mixed) {
  __m256i sums = _mm256_add_epi32(FadedEight(kFadeOut, position, fadingOut),
                                  FadedEight(kFadeIn, position, fadingIn));
  sums = _mm256_min_epi32(_mm256_max_epi32(sums, _mm256_set1_epi32(1)), _mm256_set1_epi32(255));
  const __m256i words = _mm256_packus_epi32(sums, sums);
  const __m256i bytes = _mm256_packus_epi16(words, words);
  const std::uint32_t low = std::uint32_t(_mm256_extract_epi32(bytes, 0));
  const std::uint32_t high = std::uint32_t(_mm256_extract_epi32(bytes, 4));
  std::memcpy(mixed + position, &low, 4);
  std::memcpy(mixed + position + 4, &high, 4);
}

}  // namespace

namespace cross_fade_paths {

void Portable(const std::uint8_t* fadingOut, const std::uint8_t* fadingIn, std::uint8_t* mixed) {
  for (int k = 0; k < kRampLength; ++k) mixed[k] = Mixed(k, fadingOut[k], fadingIn[k]);
}

[[gnu::target("avx2")]] void Avx2(const std::uint8_t* fadingOut, const std::uint8_t* fadingIn,
                                  std::uint8_t* mixed) {
  constexpr int kWhole = kRampLength / 8 * 8;
  for (int k = 0; k < kWhole; k += 8) CrossFadeEight(k, fadingOut, fadingIn, mixed);
  for (int k = kWhole; k < kRampLength; ++k) mixed[k] = Mixed(k, fadingOut[k], fadingIn[k]);
}

}  // namespace cross_fade_paths

void CrossFade(const std::uint8_t* fadingOut, const std::uint8_t* fadingIn, std::uint8_t* mixed) {
  static const auto fade = frame::RunsAvx2() ? cross_fade_paths::Avx2 : cross_fade_paths::Portable;
  fade(fadingOut, fadingIn, mixed);
}

}  // namespace slowdown
