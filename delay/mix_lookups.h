// The table lookups that mix a run of samples in place, one for each instruction set and
// all giving the same bytes: sample x at place i becomes table[MixIndex(x, partners[i])].
// The AVX2 and AVX-512 ones build the indices in 32-bit lanes and fetch the entries with
// one gather (four bytes from each entry's place, the entry the lowest; the table's
// padding keeps the last read inside it), then keep each lane's lowest byte; the AVX-512
// one serves the formula's lanes near a tie (formula_lookup.h). They are inline, so that
// a chunk loop built for the same instruction set mixes between its stop-check calls
// without a function call.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "delay/mix_rule.h"
#include "delay/mix_table.h"

namespace delay {

// Sixteen samples a step: SSE2, which every x86-64 has, interleaves partners and samples
// into the sixteen 16-bit table indices, and the entries are read one by one.
struct PortableLookup {
  static const MixRule& prepare(const MixRule& rule) { return rule; }

  static void step(const std::uint8_t* table, const std::uint8_t* partners, std::uint8_t* samples) {
    alignas(16) std::uint16_t index[16];
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples));
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(partners));
    _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_unpacklo_epi8(p, x));
    _mm_store_si128(reinterpret_cast<__m128i*>(index + 8), _mm_unpackhi_epi8(p, x));
#pragma GCC unroll 16
    for (std::size_t j = 0; j < 16; ++j) samples[j] = table[index[j]];
  }

  static void mix(const MixRule& rule, const std::uint8_t* partners, std::uint8_t* samples,
                  std::size_t count) {
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) step(rule.table, partners + i, samples + i);
    for (; i < count; ++i) samples[i] = rule.table[MixIndex(samples[i], partners[i])];
  }
};

// Eight samples a step; the last samples of a run that is not a multiple of eight take the
// portable lookup.
struct Avx2Lookup {
  static const MixRule& prepare(const MixRule& rule) { return rule; }

  [[gnu::target("avx2")]] static __m256i widened(const std::uint8_t* bytes) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)));
  }

  // The lowest byte of each 32-bit lane, in lane order, in the lowest eight bytes.
  [[gnu::target("avx2")]] static __m128i lowBytes(__m256i lanes) {
    const __m256i pick =
        _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 4, 8, 12,
                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    __m256i picked = _mm256_shuffle_epi8(lanes, pick);
    return _mm256_castsi256_si128(
        _mm256_permutevar8x32_epi32(picked, _mm256_setr_epi32(0, 4, 1, 1, 1, 1, 1, 1)));
  }

  [[gnu::target("avx2")]] static void mix(const MixRule& rule, const std::uint8_t* partners,
                                          std::uint8_t* samples, std::size_t count) {
    const int* words = reinterpret_cast<const int*>(rule.table);
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
      __m256i index =
          _mm256_or_si256(_mm256_slli_epi32(widened(samples + i), 8), widened(partners + i));
      __m128i mixed = lowBytes(_mm256_i32gather_epi32(words, index, 1));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(samples + i), mixed);
    }
    PortableLookup::mix(rule, partners + i, samples + i, count - i);
  }
};

// Sixteen samples (or the lanes switched on): a byte permute places each pair (p, x) in the
// two low bytes of a 32-bit lane, which is its table index, a gather fetches the entries,
// and another permute packs their bytes back in order. Nothing past the lanes switched on
// is read or written.
struct Avx512VbmiLookup {
  [[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi")]] static __m512i bytes(
      const std::uint8_t* from, __mmask16 lanes) {
    return _mm512_castsi128_si512(_mm_maskz_loadu_epi8(lanes, from));
  }

  // The permute that gathers the lowest byte of each 32-bit lane, in order, at the bottom.
  [[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi")]] static __m512i lowBytes() {
    return _mm512_set_epi32(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3c383430, 0x2c282420, 0x1c181410,
                            0x0c080400);
  }

  [[gnu::target("avx512f,avx512bw,avx512vl,avx512vbmi")]] static void step(
      const std::uint8_t* table, const std::uint8_t* partners, std::uint8_t* samples,
      __mmask16 lanes) {
    // Lane i takes byte i of the partners (index i) and byte i of the samples (64 + i).
    const __m512i pairs =
        _mm512_set_epi32(0x4f0f, 0x4e0e, 0x4d0d, 0x4c0c, 0x4b0b, 0x4a0a, 0x4909, 0x4808, 0x4707,
                         0x4606, 0x4505, 0x4404, 0x4303, 0x4202, 0x4101, 0x4000);
    __m512i index = _mm512_maskz_permutex2var_epi8(0x3333333333333333, bytes(partners, lanes),
                                                   pairs, bytes(samples, lanes));
    __m512i mixed = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), lanes, index, table, 1);
    __m512i entries = _mm512_maskz_permutexvar_epi8(lanes, lowBytes(), mixed);
    _mm_mask_storeu_epi8(samples, lanes, _mm512_maskz_extracti32x4_epi32(0xF, entries, 0));
  }
};

}  // namespace delay
