// The AVX-512 path: the full-chunk formula worked out in single precision, sixteen lanes a
// step (the bound and its proof: full_chunk_formula.h). With exact sums every lane is
// exact; otherwise a step with a lane near a rounding tie takes all its lanes from the
// table. Inline, like the table lookups, so that the chunk loop mixes between its
// stop-check calls without a function call. The operations take the lanes as a zeroing
// mask: every lane is defined (GCC 12 warns of the unmasked forms' undefined start value).
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "delay/mix_lookups.h"
#include "delay/mix_rule.h"
#include "delay/mix_table.h"

namespace delay {

#define VOC_AVX512_FORMULA gnu::target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi")

struct Avx512Formula {
  static constexpr int kNearest = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
  static constexpr int kDown = _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC;

  // z = (scale * sum - 0.5) rounded down, in one rounding: floor(z) + 1 is the rounded mix.
  [[VOC_AVX512_FORMULA]] static __m512 below(__m512 sum, float scale, __mmask16 lanes) {
    return _mm512_maskz_fmadd_round_ps(lanes, sum, _mm512_set1_ps(scale),
                                       _mm512_set1_ps(-0.5f), kDown);
  }

  // The clamped mixes: a negative z (a mix at most 0) becomes 1.0 and so the clamp's 2,
  // with a fix-up whose table sends the classes -inf and negative to +1.0; a floor above
  // 254 gives the clamp's 250.
  [[VOC_AVX512_FORMULA]] static __m128i clampedBytes(__m512 z, __mmask16 lanes) {
    const __m512i negativeToOne = _mm512_set1_epi32(0x0A0A0000);
    __m512 atLeastZero = _mm512_maskz_fixupimm_ps(lanes, z, z, negativeToOne, 0);
    __m512i floor = _mm512_maskz_cvt_roundps_epi32(lanes, atLeastZero, kDown);
    __mmask16 kept = _mm512_cmple_epi32_mask(floor, _mm512_set1_epi32(254));
    __m512i mixed = _mm512_mask_sub_epi32(_mm512_set1_epi32(250), kept, floor,
                                          _mm512_set1_epi32(-1));
    __m512i bytes = _mm512_maskz_permutexvar_epi8(lanes, Avx512VbmiLookup::lowBytes(), mixed);
    return _mm512_maskz_extracti32x4_epi32(0xF, bytes, 0);
  }

  template <class Sums>
  [[VOC_AVX512_FORMULA]] static void mixWith(const MixRule& rule, const std::uint8_t* partners,
                                             std::uint8_t* samples, std::size_t count) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) Sums::step(rule, partners + i, samples + i, 0xFFFF);
    if (i < count) {
      Sums::step(rule, partners + i, samples + i, __mmask16((1u << (count - i)) - 1));
    }
  }
};

// Exact sums: lane i holds the 16-bit pair (p, x), whose multiply-add with the pair weights
// (M, 2^a) is the integer x 2^a + p M.
struct Avx512ExactSums {
  [[VOC_AVX512_FORMULA]] static __m512 sums(const MixRule& rule, const std::uint8_t* partners,
                                            const std::uint8_t* samples, __mmask16 lanes) {
    const __m512i place = _mm512_set_epi32(
        0x4f000f, 0x4e000e, 0x4d000d, 0x4c000c, 0x4b000b, 0x4a000a, 0x490009, 0x480008,
        0x470007, 0x460006, 0x450005, 0x440004, 0x430003, 0x420002, 0x410001, 0x400000);
    __m512i pairs = _mm512_maskz_permutex2var_epi8(
        0x5555555555555555, Avx512VbmiLookup::bytes(partners, lanes), place,
        Avx512VbmiLookup::bytes(samples, lanes));
    __m512i weights = _mm512_set1_epi32(rule.formula.pairWeights);
    return _mm512_maskz_cvtepi32_ps(lanes, _mm512_maskz_madd_epi16(lanes, pairs, weights));
  }

  [[VOC_AVX512_FORMULA]] static void step(const MixRule& rule, const std::uint8_t* partners,
                                          std::uint8_t* samples, __mmask16 lanes) {
    __m512 z = Avx512Formula::below(sums(rule, partners, samples, lanes),
                                    rule.formula.pairScale, lanes);
    _mm_mask_storeu_epi8(samples, lanes, Avx512Formula::clampedBytes(z, lanes));
  }

  [[VOC_AVX512_FORMULA]] static void mix(const MixRule& rule, const std::uint8_t* partners,
                                         std::uint8_t* samples, std::size_t count) {
    Avx512Formula::mixWith<Avx512ExactSums>(rule, partners, samples, count);
  }
};

// Other mixtures: t' = fma(p, m, x), and the tie margin picks the steps for the table.
struct Avx512CheckedSums {
  [[VOC_AVX512_FORMULA]] static __m512 floats(const std::uint8_t* bytes, __mmask16 lanes) {
    __m512i widened = _mm512_maskz_cvtepu8_epi32(lanes, _mm_maskz_loadu_epi8(lanes, bytes));
    return _mm512_maskz_cvtepi32_ps(lanes, widened);
  }

  [[VOC_AVX512_FORMULA]] static __mmask16 nearTies(__m512 z, float margin, __mmask16 lanes) {
    __m512 offset =
        _mm512_abs_ps(_mm512_maskz_reduce_ps(lanes, z, Avx512Formula::kNearest));
    return _mm512_mask_cmp_ps_mask(lanes, offset, _mm512_set1_ps(margin), _CMP_LT_OQ);
  }

  [[VOC_AVX512_FORMULA]] static void step(const MixRule& rule, const std::uint8_t* partners,
                                          std::uint8_t* samples, __mmask16 lanes) {
    __m512 sum = _mm512_fmadd_ps(floats(partners, lanes),
                                 _mm512_set1_ps(rule.formula.mixture), floats(samples, lanes));
    __m512 z = Avx512Formula::below(sum, kFullChunkScale, lanes);
    if (nearTies(z, rule.formula.tieMargin, lanes)) [[unlikely]] {
      Avx512VbmiLookup::step(rule.table, partners, samples, lanes);
      return;
    }
    _mm_mask_storeu_epi8(samples, lanes, Avx512Formula::clampedBytes(z, lanes));
  }

  [[VOC_AVX512_FORMULA]] static void mix(const MixRule& rule, const std::uint8_t* partners,
                                         std::uint8_t* samples, std::size_t count) {
    Avx512Formula::mixWith<Avx512CheckedSums>(rule, partners, samples, count);
  }
};

// The path's entry: either way by the line's mixture.
struct Avx512FormulaLookup {
  [[VOC_AVX512_FORMULA]] static void mix(const MixRule& rule, const std::uint8_t* partners,
                                         std::uint8_t* samples, std::size_t count) {
    if (rule.formula.sumsExact) {
      Avx512ExactSums::mix(rule, partners, samples, count);
    } else {
      Avx512CheckedSums::mix(rule, partners, samples, count);
    }
  }
};

}  // namespace delay
