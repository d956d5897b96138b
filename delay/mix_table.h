// The two mixing formulas of the delay line. Once the mixture factor is fixed, a mixed sample
// depends only on the pair (current sample x, delayed partner p), so the full-chunk formula,
// which mixes nearly every sample of a run, becomes a 64 K-entry byte table indexed by
// MixIndex(x, p). The final-part formula mixes at most one delay's samples once per run and
// is worked out for each of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace delay {

// The entries, then three bytes of 0: the vector paths read four bytes from each entry's
// place, and the padding keeps the read at the last entry inside the table.
using MixTable = std::vector<std::uint8_t>;
constexpr std::size_t kMixTableEntries = 256 * 256;
constexpr std::size_t kMixTablePadding = 3;

constexpr std::size_t MixIndex(std::uint8_t current, std::uint8_t partner) {
  return static_cast<std::size_t>(current) << 8 | partner;
}

// The full-chunk scale, exactly 0.60000002384185791015625.
constexpr float kFullChunkScale = 0.6f;

// The clamp of a rounded mix: above the largest it becomes 250, below the smallest 2.
constexpr int kLargestMix = 255;
constexpr int kAboveLargestMix = 250;
constexpr int kSmallestMix = 1;
constexpr int kBelowSmallestMix = 2;

// The rounded mixes of one sample x with every partner p, before the clamp: 0 stands for
// any mix below the smallest (at most 0) and 256 for any above the largest, which is all the
// clamp tells apart.
using RoundedRow = std::span<const std::int16_t, 256>;
constexpr std::int16_t kMixBelowSmallest = 0;
constexpr std::int16_t kMixAboveLargest = 256;

// (x + p * m) * 0.6, the 0.6 held in single precision, rounded and clamped: the formula of
// every full chunk. `seeRow`, where given, is shown each row's rounded mixes as they are made.
MixTable MakeFullChunkTable(float mixtureFactor,
                            const std::function<void(int x, RoundedRow)>& seeRow = {});

// The ways a row of the table is made, for the tests: row x's rounded mixes (as seeRow is
// shown them) and its 256 entries, the same on each way. MakeFullChunkTable takes AVX-512
// where the processor runs it (frame::RunsAvx512Vl).
namespace mix_row_paths {
using RowOfMixes = std::array<std::int16_t, 256>;
void Portable(int x, float mixtureFactor, RowOfMixes& row, std::uint8_t* entries);
void Avx512(int x, float mixtureFactor, RowOfMixes& row, std::uint8_t* entries);
}  // namespace mix_row_paths

// (x + p * m) / 2.0: the formula of the final part after the last full chunk.
std::uint8_t FinalPartMix(std::uint8_t current, std::uint8_t partner, float mixtureFactor);

}  // namespace delay
