// The delay-line engine of REPRISE: adds one echo by mixing every sample with the source
// sample one delay (D samples) earlier. Chunks arrive as whole blocks of D samples and are
// mixed in place; the line keeps the unmixed last block as the partners of the next chunk,
// so a chunk boundary leaves no trace. The first block of a run stays unmixed; the final
// part after the last chunk is mixed by its own formula. Bytes in, bytes out: the stop check
// is the caller's callable.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "delay/formula_lookup.h"
#include "delay/full_chunk_formula.h"
#include "delay/mix_lookups.h"
#include "delay/mix_paths.h"
#include "delay/mix_table.h"
#include "delay/stop_calls.h"

namespace delay {

struct DelayLine {
  int delaySamples;                         // D >= 1
  std::vector<std::uint8_t> previousBlock;  // unmixed samples of the block before; empty at first
  bool firstBlock;                          // set until the run's first block has been handled
  std::vector<std::uint8_t> blockCopy;      // the chunk's last block as it was, before mixing
  float mixtureFactor;                      // the weight of the delayed sample
  MixTable fullChunkTable;                  // for that weight
  FullChunkFormula fullChunkFormula;        // for the paths that work the formula out
  MixPath path;                             // the mixing's instruction set: the fastest here
};

DelayLine MakeDelayLine(int delaySamples, float mixtureFactor);

enum class MixResult { kFinished, kAborted };

namespace internal {

// With a check that takes no calls as made, the whole groups of a block: each group's
// calls, then its samples as one stretch of fixed length. Gives the samples mixed.
template <class Lookup, class Prepared, class StopCheck>
[[gnu::always_inline]] inline CoveredSamples MixWholeGroups(const Prepared& prepared,
                                                            const std::uint8_t* partners,
                                                            std::span<std::uint8_t> block,
                                                            StopCheck& stopRequested) {
  std::size_t done = 0;
  if constexpr (!TellsQuietCalls<StopCheck>) {
    for (; done + kCallGroup <= block.size(); done += kCallGroup) {
      std::size_t answered = CallGroup(stopRequested, std::make_index_sequence<kCallGroup>{});
      if (answered < kCallGroup) {
        Lookup::mix(prepared, partners + done, block.data() + done, answered + 1);
        return {done + answered + 1, true};
      }
      Lookup::mix(prepared, partners + done, block.data() + done, kCallGroup);
    }
  }
  return {done, false};
}

// Mixes `count` samples in whole groups of kCallGroup, each mixed as one stretch of fixed
// length, and then the rest: the loop that the groups of calls get, which the compiler
// makes tighter than one stretch of variable length (a tenth of the mixing's time).
template <class Lookup, class Prepared>
[[gnu::always_inline]] inline void MixInGroups(const Prepared& prepared,
                                               const std::uint8_t* partners, std::uint8_t* samples,
                                               std::size_t count) {
  std::size_t done = 0;
  for (; done + kCallGroup <= count; done += kCallGroup) {
    Lookup::mix(prepared, partners + done, samples + done, kCallGroup);
  }
  Lookup::mix(prepared, partners + done, samples + done, count - done);
}

// Mixes one block in place with `Lookup` and the block's unmixed partners, the calls for
// each stretch of samples made before the stretch is mixed; on a stop, the samples up to and
// including the one whose call reported it are mixed, the rest untouched. The check sees
// nothing of the chunk, so this is the same as a call after every mixed sample. Gives false
// on a stop.
template <class Lookup, class StopCheck>
[[gnu::always_inline]] inline bool MixBlockWith(const DelayLine& line, const std::uint8_t* partners,
                                                std::span<std::uint8_t> block,
                                                StopCheck& stopRequested) {
  const MixRule rule{line.fullChunkTable.data(), line.fullChunkFormula};
  const auto& prepared = Lookup::prepare(rule);
  const CoveredSamples whole = MixWholeGroups<Lookup>(prepared, partners, block, stopRequested);
  if (whole.stopped) return false;
  std::size_t done = whole.count;
  while (done < block.size()) {
    CoveredSamples covered = NextCalls(stopRequested, block.size() - done);
    MixInGroups<Lookup>(prepared, partners + done, block.data() + done, covered.count);
    if (covered.stopped) return false;
    done += covered.count;
  }
  return true;
}

// The blocks go from the chunk's last to its first, so that each block's partners, the
// block before it, are still unmixed when it is mixed: only the last block is copied, to
// be the next chunk's first partners. A stop leaves the chunk mixed from its end on.
template <class Lookup, class StopCheck>
[[gnu::always_inline]] inline MixResult MixChunkWith(DelayLine& line, std::span<std::uint8_t> chunk,
                                                     StopCheck& stopRequested) {
  const std::size_t blockLength = static_cast<std::size_t>(line.delaySamples);
  assert(chunk.size() % blockLength == 0);
  if (chunk.empty()) return MixResult::kFinished;
  line.blockCopy.assign(chunk.end() - std::ptrdiff_t(blockLength), chunk.end());
  for (std::size_t end = chunk.size(); end > 0; end -= blockLength) {
    const std::size_t start = end - blockLength;
    std::span<std::uint8_t> block = chunk.subspan(start, blockLength);
    const bool unmixedFirst = start == 0 && line.firstBlock;
    const std::uint8_t* partners =
        start == 0 ? line.previousBlock.data() : block.data() - blockLength;
    if (!unmixedFirst && !MixBlockWith<Lookup>(line, partners, block, stopRequested)) {
      return MixResult::kAborted;
    }
    if (stopRequested()) return MixResult::kAborted;
  }
  line.firstBlock = false;
  std::swap(line.previousBlock, line.blockCopy);
  return MixResult::kFinished;
}

// The chunk loop built for each vector path, its mixing inlined into it; the AVX-512 one
// for each way of working the formula out.
template <class Work, class StopCheck>
[[VOC_AVX512_FORMULA]] MixResult MixChunkAvx512(DelayLine& line, std::span<std::uint8_t> chunk,
                                                StopCheck& stopRequested) {
  return MixChunkWith<Work>(line, chunk, stopRequested);
}

template <class StopCheck>
MixResult MixChunkAvx512Formula(DelayLine& line, std::span<std::uint8_t> chunk,
                                StopCheck& stopRequested) {
  switch (line.fullChunkFormula.work) {
    case FormulaWork::kExactSums:
      return MixChunkAvx512<Avx512ExactSums>(line, chunk, stopRequested);
    case FormulaWork::kNarrowSums:
      return MixChunkAvx512<Avx512NarrowSums>(line, chunk, stopRequested);
    case FormulaWork::kIntegerSums:
      return MixChunkAvx512<Avx512IntegerSums>(line, chunk, stopRequested);
    case FormulaWork::kCheckedSums:
      return MixChunkAvx512<Avx512CheckedSums>(line, chunk, stopRequested);
    case FormulaWork::kSplitSums:
      return MixChunkAvx512<Avx512SplitSums>(line, chunk, stopRequested);
    case FormulaWork::kTableOnly:
      break;
  }
  return MixChunkAvx512<Avx512TableOnly>(line, chunk, stopRequested);
}

template <class StopCheck>
[[gnu::target("avx2")]] MixResult MixChunkAvx2(DelayLine& line, std::span<std::uint8_t> chunk,
                                               StopCheck& stopRequested) {
  return MixChunkWith<Avx2Lookup>(line, chunk, stopRequested);
}

}  // namespace internal

// Mixes chunk.size() / D whole blocks in place (chunk.size() must be a multiple of D; it may
// be 0), on the line's path, the last block first. `stopRequested` is called after every
// mixed sample and after every block; the first call that reports true ends the call with
// kAborted, the chunk then mixed in the blocks after the one the call came in and in that
// one up to the sample whose call it was: a stopped chunk is for throwing away. After
// kAborted the line is not used again.
template <class StopCheck>
MixResult MixChunk(DelayLine& line, std::span<std::uint8_t> chunk, StopCheck&& stopRequested) {
  switch (line.path) {
    case MixPath::kAvx512:
      return internal::MixChunkAvx512Formula(line, chunk, stopRequested);
    case MixPath::kAvx2:
      return internal::MixChunkAvx2(line, chunk, stopRequested);
    case MixPath::kPortable:
      break;
  }
  return internal::MixChunkWith<PortableLookup>(line, chunk, stopRequested);
}

// Mixes the part after the last full chunk with the first bytes of the previous block: only
// min(part.size(), previousBlock.size()) bytes are mixed (none when no block came before);
// the rest keep their source values. The stop check is not consulted here.
void MixFinalPart(DelayLine& line, std::span<std::uint8_t> part);

}  // namespace delay
