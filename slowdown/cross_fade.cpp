// The fade factors walk from 1.0 down and from 0.0 up by single-precision steps of 1/98,
// each step stored back to single precision; the factors are never formed as k x step.
// Each faded sample is the exact product of the sample and its factor, rounded half to
// even. Those products are the same for every segment, so they are worked out once, for
// every sample value and ramp position, into two tables the cross-fade only looks up. Where
// the processor has AVX2, eight positions are looked up at a time; the bytes are the same.
#include "slowdown/cross_fade.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include <immintrin.h>

#include "frame/instruction_sets.h"
#include "frame/round_half_even.h"

namespace slowdown {
namespace {

// 100 / (98 x 100), rounded once to single precision.
constexpr float kRampStep = 100.0f / (98.0f * 100.0f);
static_assert(std::bit_cast<std::uint32_t>(kRampStep) == 0x3C272F05);

constexpr int kSampleValues = 256;
// Row k of a fade table holds the rounded products of every sample value with ramp position
// k's factor; three bytes after the last row let a four-byte gather read its last entry.
using FadeTable = std::array<std::uint8_t, kRampLength * kSampleValues + 3>;

// Rounded products of every sample value with the factors that start at `first` and move by
// `step` per ramp position (float arithmetic: every step is stored as single precision).
FadeTable MakeFadeTable(float first, float step) {
  FadeTable table{};
  float factor = first;
  for (int position = 0; position < kRampLength; ++position) {
    for (int sample = 0; sample < kSampleValues; ++sample) {
      double product = static_cast<double>(sample) * static_cast<double>(factor);
      table[std::size_t(position) * kSampleValues + std::size_t(sample)] =
          static_cast<std::uint8_t>(frame::RoundHalfEven(product));
    }
    factor += step;
  }
  return table;
}

struct FadeTables {
  FadeTable out = MakeFadeTable(1.0f, -kRampStep);
  FadeTable in = MakeFadeTable(0.0f, kRampStep);
};

const FadeTables& Tables() {
  static const FadeTables tables;
  return tables;
}

// A mixed pair limited to 1..255.
std::uint8_t Mixed(const FadeTables& tables, int position, std::uint8_t out, std::uint8_t in) {
  const std::size_t row = std::size_t(position) * kSampleValues;
  return std::uint8_t(std::clamp(tables.out[row + out] + tables.in[row + in], 1, 255));
}

// The table's entries for eight samples at eight positions, as 32-bit lanes.
[[gnu::target("avx2")]] __m256i Products(const FadeTable& table, __m256i rows,
                                         const std::uint8_t* samples) {
  const __m256i values =
      _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples)));
  const __m256i entries = _mm256_i32gather_epi32(reinterpret_cast<const int*>(table.data()),
                                                 _mm256_add_epi32(rows, values), 1);
  return _mm256_and_si256(entries, _mm256_set1_epi32(0xFF));
}

// Eight positions at a time: both products gathered from the tables by 32-bit loads at the
// entries' bytes, summed, limited and packed back to bytes.
[[gnu::target("avx2")]] void CrossFadeEight(const FadeTables& tables, int position,
                                            const std::uint8_t* fadingOut,
                                            const std::uint8_t* fadingIn, std::uint8_t* mixed) {
  const __m256i rows =
      _mm256_add_epi32(_mm256_set1_epi32(position * kSampleValues),
                       _mm256_setr_epi32(0, 256, 512, 768, 1024, 1280, 1536, 1792));
  __m256i sums = _mm256_add_epi32(Products(tables.out, rows, fadingOut + position),
                                  Products(tables.in, rows, fadingIn + position));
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
  const FadeTables& tables = Tables();
  for (int k = 0; k < kRampLength; ++k) mixed[k] = Mixed(tables, k, fadingOut[k], fadingIn[k]);
}

[[gnu::target("avx2")]] void Avx2(const std::uint8_t* fadingOut, const std::uint8_t* fadingIn,
                                  std::uint8_t* mixed) {
  const FadeTables& tables = Tables();
  constexpr int kWhole = kRampLength / 8 * 8;
  for (int k = 0; k < kWhole; k += 8) CrossFadeEight(tables, k, fadingOut, fadingIn, mixed);
  for (int k = kWhole; k < kRampLength; ++k) {
    mixed[k] = Mixed(tables, k, fadingOut[k], fadingIn[k]);
  }
}

}  // namespace cross_fade_paths

void CrossFade(const std::uint8_t* fadingOut, const std::uint8_t* fadingIn, std::uint8_t* mixed) {
  static const auto fade = frame::RunsAvx2() ? cross_fade_paths::Avx2 : cross_fade_paths::Portable;
  fade(fadingOut, fadingIn, mixed);
}

}  // namespace slowdown
