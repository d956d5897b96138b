// The AVX-512 path: the full-chunk formula worked out in integers or in single precision,
// sixteen lanes a step, or 32 for the narrow integer sums (the bounds and their proof:
// full_chunk_formula.h and integer_sums.h). With exact or integer sums every lane is
// exact; otherwise a step with a lane within the tie margin takes all its lanes from the
// table, as does every step for a mixture beyond the formula's bounds. Inline, like the
// table lookups, so that the chunk loop mixes between its stop-check calls without a
// function call. The operations take the lanes as a zeroing mask: every lane is defined
// (GCC 12 warns of the unmasked forms' undefined start value).
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "delay/mix_lookups.h"
#include "delay/mix_rule.h"
#include "delay/mix_table.h"

namespace delay {

#define VOC_AVX512_FORMULA gnu::target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi")

// The vectors a step needs, made once per block and hidden from the compiler's constant
// folding (it would otherwise make each again in every step, in the shuffle unit).
template <class Vector>
[[VOC_AVX512_FORMULA]] Vector Opaque(Vector vector) {
  __asm__("" : "+v"(vector));
  return vector;
}

struct Avx512Constants {
  __m512i negativeToOne, largestFloor, clampHigh, minusOne, lowBytes, place, pairWeights,
      integerWeights, integerOffset, integerShift, clampLow, largestMix, spread, wordLows, narrowA,
      narrowB, narrowOffset, clampLowWords, clampHighWords, largestMixWords;
  __m128i narrowShift;
  __m512 scale, offset, mixture, twiceTieMargin, half, one, mixtureHigh, mixtureLowScaled,
      splitTieMargin;
  const std::uint8_t* table;
};

struct Avx512Formula {
  static constexpr int kDown = _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC;
  static constexpr __mmask64 kEveryByte = ~__mmask64{0};

  [[VOC_AVX512_FORMULA]] static Avx512Constants prepare(const MixRule& rule) {
    const FullChunkFormula& formula = rule.formula;
    const IntegerSums wide = formula.integerSums.value_or(IntegerSums{});
    const IntegerSums narrow = formula.narrowSums.value_or(IntegerSums{});
    // Lane i of `place`: byte i of the partners, byte 64 + i (of the samples), each beside
    // byte 16 of the partners, which is 0.
    return {Opaque(_mm512_set1_epi32(0x0A0A0000)),
            Opaque(_mm512_set1_epi32(kLargestMix - 1)),
            Opaque(_mm512_set1_epi32(kAboveLargestMix)),
            Opaque(_mm512_set1_epi32(-1)),
            Opaque(Avx512VbmiLookup::lowBytes()),
            Opaque(_mm512_set_epi32(0x104f100f, 0x104e100e, 0x104d100d, 0x104c100c, 0x104b100b,
                                    0x104a100a, 0x10491009, 0x10481008, 0x10471007, 0x10461006,
                                    0x10451005, 0x10441004, 0x10431003, 0x10421002, 0x10411001,
                                    0x10401000)),
            Opaque(_mm512_set1_epi32(formula.pairWeights)),
            Opaque(_mm512_set1_epi32(wide.weights)),
            Opaque(_mm512_set1_epi32(wide.offset)),
            Opaque(_mm512_set1_epi32(wide.shift)),
            Opaque(_mm512_set1_epi32(kBelowSmallestMix)),
            Opaque(_mm512_set1_epi32(kLargestMix)),
            Opaque(Spread()),
            Opaque(WordLows()),
            Opaque(_mm512_set1_epi16(std::int16_t(std::uint32_t(narrow.weights) >> 16))),
            Opaque(_mm512_set1_epi16(std::int16_t(narrow.weights & 0xFFFF))),
            Opaque(_mm512_set1_epi16(std::int16_t(narrow.offset))),
            Opaque(_mm512_set1_epi16(kBelowSmallestMix)),
            Opaque(_mm512_set1_epi16(kAboveLargestMix)),
            Opaque(_mm512_set1_epi16(kLargestMix)),
            _mm_cvtsi32_si128(narrow.shift),
            Opaque(_mm512_set1_ps(formula.work == FormulaWork::kExactSums ? formula.pairScale
                                                                          : kFullChunkScale)),
            Opaque(_mm512_set1_ps(formula.tieMargin - 0.5f)),
            Opaque(_mm512_set1_ps(formula.mixture)),
            Opaque(_mm512_set1_ps(2 * formula.tieMargin)),
            Opaque(_mm512_set1_ps(0.5f)),
            Opaque(_mm512_set1_ps(1.0f)),
            Opaque(_mm512_set1_ps(formula.mixtureHigh)),
            Opaque(_mm512_set1_ps(formula.mixtureLowScaled)),
            Opaque(_mm512_set1_ps(formula.splitTieMargin)),
            rule.table};
  }

  // The permute that puts byte i at byte 2i + 1, the high byte of word i (the low bytes are
  // zeroed by the permute's mask).
  [[VOC_AVX512_FORMULA]] static __m512i Spread() {
    return _mm512_set_epi32(0x1f001e00, 0x1d001c00, 0x1b001a00, 0x19001800, 0x17001600, 0x15001400,
                            0x13001200, 0x11001000, 0x0f000e00, 0x0d000c00, 0x0b000a00, 0x09000800,
                            0x07000600, 0x05000400, 0x03000200, 0x01000000);
  }
  // The permute that gathers the low byte of each 16-bit lane, in order, at the bottom.
  [[VOC_AVX512_FORMULA]] static __m512i WordLows() {
    return _mm512_set_epi32(0, 0, 0, 0, 0, 0, 0, 0, 0x3e3c3a38, 0x36343230, 0x2e2c2a28, 0x26242220,
                            0x1e1c1a18, 0x16141210, 0x0e0c0a08, 0x06040200);
  }

  // Lane i holds the 16-bit pair (p, x) of the lane's partner and sample.
  [[VOC_AVX512_FORMULA]] static __m512i pairs(const Avx512Constants& c,
                                              const std::uint8_t* partners,
                                              const std::uint8_t* samples, __mmask16 lanes) {
    return _mm512_permutex2var_epi8(_mm512_zextsi128_si512(_mm_maskz_loadu_epi8(lanes, partners)),
                                    c.place,
                                    _mm512_zextsi128_si512(_mm_maskz_loadu_epi8(lanes, samples)));
  }

  // The lanes' bytes as floats.
  [[VOC_AVX512_FORMULA]] static __m512 floats(const std::uint8_t* bytes, __mmask16 lanes) {
    __m512i widened = _mm512_maskz_cvtepu8_epi32(lanes, _mm_maskz_loadu_epi8(lanes, bytes));
    return _mm512_maskz_cvtepi32_ps(lanes, widened);
  }

  // z = (scale * sum - 0.5 + B) rounded down, in one rounding: floor(z) + 1 is the mix.
  [[VOC_AVX512_FORMULA]] static __m512 below(const Avx512Constants& c, __m512 sum,
                                             __mmask16 lanes) {
    return _mm512_maskz_fmadd_round_ps(lanes, sum, c.scale, c.offset, kDown);
  }

  // Each lane's low byte, in lane order, as sixteen bytes.
  [[VOC_AVX512_FORMULA]] static __m128i lowBytes(const Avx512Constants& c, __m512i lanes) {
    __m512i bytes = _mm512_maskz_permutexvar_epi8(kEveryByte, c.lowBytes, lanes);
    return _mm512_maskz_extracti32x4_epi32(0xF, bytes, 0);
  }

  // The clamped mixes: a negative z (a mix at most 0) becomes 1.0 and so the clamp's 2,
  // with a fix-up whose table sends the classes -inf and negative to +1.0; a floor above
  // 254 (a mix above 255) gives the clamp's 250.
  [[VOC_AVX512_FORMULA]] static __m128i clampedBytes(const Avx512Constants& c, __m512 z,
                                                     __mmask16 lanes) {
    static_assert(kSmallestMix == 1 && kBelowSmallestMix == 2);
    __m512 atLeastZero = _mm512_maskz_fixupimm_ps(lanes, z, z, c.negativeToOne, 0);
    __m512i floor = _mm512_maskz_cvt_roundps_epi32(lanes, atLeastZero, kDown);
    __mmask16 kept = _mm512_cmple_epi32_mask(floor, c.largestFloor);
    return lowBytes(c, _mm512_mask_sub_epi32(c.clampHigh, kept, floor, c.minusOne));
  }
};

// What each way of working the formula out shares: the constants, and a stretch mixed in
// steps of as many samples as the mask type `Lanes` has bits (sixteen for the ways in
// 32-bit lanes, 32 for those in 16-bit lanes), the last one shorter.
template <class Work, class Lanes = __mmask16>
struct Avx512Steps {
  static constexpr std::size_t kLanes = sizeof(Lanes) * 8;

  [[VOC_AVX512_FORMULA]] static Avx512Constants prepare(const MixRule& rule) {
    return Avx512Formula::prepare(rule);
  }

  [[VOC_AVX512_FORMULA]] static void mix(const Avx512Constants& c, const std::uint8_t* partners,
                                         std::uint8_t* samples, std::size_t count) {
    std::size_t i = 0;
#pragma GCC unroll 4
    for (; i + kLanes <= count; i += kLanes) {
      Work::step(c, partners + i, samples + i, Lanes(~std::uint64_t{0}));
    }
    if (i < count) {
      Work::step(c, partners + i, samples + i, Lanes((std::uint64_t{1} << (count - i)) - 1));
    }
  }
};

// Exact sums: lane i holds the 16-bit pair (p, x), whose multiply-add with the pair weights
// (M, 2^a) is the integer x 2^a + p M.
struct Avx512ExactSums : Avx512Steps<Avx512ExactSums> {
  [[VOC_AVX512_FORMULA]] static void step(const Avx512Constants& c, const std::uint8_t* partners,
                                          std::uint8_t* samples, __mmask16 lanes) {
    const __m512i pairs = Avx512Formula::pairs(c, partners, samples, lanes);
    __m512i wholeSums = _mm512_maskz_madd_epi16(lanes, pairs, c.pairWeights);
    __m512 sums = _mm512_maskz_cvtepi32_ps(lanes, wholeSums);
    __m512 z = Avx512Formula::below(c, sums, lanes);
    _mm_mask_storeu_epi8(samples, lanes, Avx512Formula::clampedBytes(c, z, lanes));
  }
};

// Integer sums: the pair (p, x) in lane i, as the exact sums place it, multiplied and added
// with the weights (B, A), the offset added, shifted down and clamped.
struct Avx512IntegerSums : Avx512Steps<Avx512IntegerSums> {
  [[VOC_AVX512_FORMULA]] static void step(const Avx512Constants& c, const std::uint8_t* partners,
                                          std::uint8_t* samples, __mmask16 lanes) {
    const __m512i pairs = Avx512Formula::pairs(c, partners, samples, lanes);
    const __m512i sums = _mm512_maskz_add_epi32(
        lanes, _mm512_maskz_madd_epi16(lanes, pairs, c.integerWeights), c.integerOffset);
    __m512i mixed = _mm512_maskz_srav_epi32(lanes, sums, c.integerShift);
    const __mmask16 below = _mm512_cmple_epi32_mask(mixed, _mm512_setzero_si512());
    const __mmask16 above = _mm512_cmpgt_epi32_mask(mixed, c.largestMix);
    mixed = _mm512_mask_mov_epi32(mixed, below, c.clampLow);
    mixed = _mm512_mask_mov_epi32(mixed, above, c.clampHigh);
    _mm_mask_storeu_epi8(samples, lanes, Avx512Formula::lowBytes(c, mixed));
  }
};

// Narrow integer sums, 32 samples a step in 16-bit lanes: each byte v spread to the word
// 256 v, whose unsigned product's high half with the weight W is floor(v W / 256); the two
// terms and the offset added (below 2^16 by the search), shifted down and clamped.
struct Avx512NarrowSums : Avx512Steps<Avx512NarrowSums, __mmask32> {
  static constexpr __mmask64 kHighBytes = 0xAAAAAAAAAAAAAAAA;

  [[VOC_AVX512_FORMULA]] static __m512i spread(const Avx512Constants& c, const std::uint8_t* bytes,
                                               __mmask32 lanes) {
    return _mm512_maskz_permutexvar_epi8(kHighBytes, c.spread,
                                         _mm512_maskz_loadu_epi8(__mmask64{lanes}, bytes));
  }

  [[VOC_AVX512_FORMULA]] static void step(const Avx512Constants& c, const std::uint8_t* partners,
                                          std::uint8_t* samples, __mmask32 lanes) {
    const __m512i terms = _mm512_maskz_add_epi16(
        lanes, _mm512_maskz_mulhi_epu16(lanes, spread(c, samples, lanes), c.narrowA),
        _mm512_maskz_mulhi_epu16(lanes, spread(c, partners, lanes), c.narrowB));
    __m512i mixed = _mm512_maskz_srl_epi16(
        lanes, _mm512_maskz_add_epi16(lanes, terms, c.narrowOffset), c.narrowShift);
    const __mmask32 below = _mm512_cmpeq_epi16_mask(mixed, _mm512_setzero_si512());
    const __mmask32 above = _mm512_cmpgt_epu16_mask(mixed, c.largestMixWords);
    mixed = _mm512_mask_mov_epi16(mixed, below, c.clampLowWords);
    mixed = _mm512_mask_mov_epi16(mixed, above, c.clampHighWords);
    const __m512i bytes =
        _mm512_maskz_permutexvar_epi8(Avx512Formula::kEveryByte, c.wordLows, mixed);
    _mm256_mask_storeu_epi8(samples, lanes, _mm512_maskz_extracti64x4_epi64(0xF, bytes, 0));
  }
};

// Checked sums: t' = fma(p, m, x), and the tie margin picks the steps for the table.
struct Avx512CheckedSums : Avx512Steps<Avx512CheckedSums> {
  // Lanes whose z lies less than 2B above an integer, or is no number.
  [[VOC_AVX512_FORMULA]] static __mmask16 nearTies(const Avx512Constants& c, __m512 z,
                                                   __mmask16 lanes) {
    __m512 above = _mm512_maskz_reduce_ps(lanes, z, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    return _mm512_mask_cmp_ps_mask(lanes, above, c.twiceTieMargin, _CMP_NGE_UQ);
  }

  [[VOC_AVX512_FORMULA]] static void step(const Avx512Constants& c, const std::uint8_t* partners,
                                          std::uint8_t* samples, __mmask16 lanes) {
    __m512 sum = _mm512_fmadd_ps(Avx512Formula::floats(partners, lanes), c.mixture,
                                 Avx512Formula::floats(samples, lanes));
    __m512 z = Avx512Formula::below(c, sum, lanes);
    if (nearTies(c, z, lanes)) [[unlikely]] {
      Avx512VbmiLookup::step(c.table, partners, samples, lanes);
      return;
    }
    _mm_mask_storeu_epi8(samples, lanes, Avx512Formula::clampedBytes(c, z, lanes));
  }
};

// Split sums: th = fma(p, mh, x) exactly, lo = p fl(ml s); the decision r = fl(th s - h) + lo
// against the tie point h = floor(fl(th s + lo)) + 1/2 next to the lane's value.
struct Avx512SplitSums : Avx512Steps<Avx512SplitSums> {
  [[VOC_AVX512_FORMULA]] static void step(const Avx512Constants& c, const std::uint8_t* partners,
                                          std::uint8_t* samples, __mmask16 lanes) {
    const __m512 p = Avx512Formula::floats(partners, lanes);
    const __m512 high =
        _mm512_maskz_fmadd_ps(lanes, p, c.mixtureHigh, Avx512Formula::floats(samples, lanes));
    const __m512 low = _mm512_maskz_mul_ps(lanes, p, c.mixtureLowScaled);
    const __m512 value = _mm512_maskz_fmadd_ps(lanes, high, c.scale, low);
    const __m512 n = _mm512_maskz_roundscale_ps(lanes, value, Avx512Formula::kDown);
    const __m512 tie = _mm512_maskz_add_ps(lanes, n, c.half);
    const __m512 r =
        _mm512_maskz_add_ps(lanes, _mm512_maskz_fmsub_ps(lanes, high, c.scale, tie), low);
    if (_mm512_mask_cmp_ps_mask(lanes, _mm512_abs_ps(r), c.splitTieMargin, _CMP_LT_OQ))
        [[unlikely]] {
      Avx512VbmiLookup::step(c.table, partners, samples, lanes);
      return;
    }
    // z = n where r > 0, else n - 1: floor(z) + 1 is the rounded mix.
    const __mmask16 down = _mm512_mask_cmp_ps_mask(lanes, r, _mm512_setzero_ps(), _CMP_LE_OQ);
    const __m512 z = _mm512_mask_sub_ps(n, down, n, c.one);
    _mm_mask_storeu_epi8(samples, lanes, Avx512Formula::clampedBytes(c, z, lanes));
  }
};

// Mixtures beyond the formula's bounds: every step from the table.
struct Avx512TableOnly : Avx512Steps<Avx512TableOnly> {
  [[VOC_AVX512_FORMULA]] static void step(const Avx512Constants& c, const std::uint8_t* partners,
                                          std::uint8_t* samples, __mmask16 lanes) {
    Avx512VbmiLookup::step(c.table, partners, samples, lanes);
  }
};

// The path's entry: the way of working the formula out that the mixture takes.
struct Avx512FormulaLookup {
  [[VOC_AVX512_FORMULA]] static void mix(const MixRule& rule, const std::uint8_t* partners,
                                         std::uint8_t* samples, std::size_t count) {
    const Avx512Constants c = Avx512Formula::prepare(rule);
    switch (rule.formula.work) {
      case FormulaWork::kExactSums:
        return Avx512ExactSums::mix(c, partners, samples, count);
      case FormulaWork::kNarrowSums:
        return Avx512NarrowSums::mix(c, partners, samples, count);
      case FormulaWork::kIntegerSums:
        return Avx512IntegerSums::mix(c, partners, samples, count);
      case FormulaWork::kCheckedSums:
        return Avx512CheckedSums::mix(c, partners, samples, count);
      case FormulaWork::kSplitSums:
        return Avx512SplitSums::mix(c, partners, samples, count);
      case FormulaWork::kTableOnly:
        break;
    }
    Avx512TableOnly::mix(c, partners, samples, count);
  }
};

}  // namespace delay
