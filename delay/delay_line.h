// The delay-line engine of REPRISE: adds one echo by mixing every sample with the source
// sample one delay (D samples) earlier. Chunks arrive as whole blocks of D samples and are
// mixed in place; the line keeps the unmixed last block as the partners of the next block,
// so a chunk boundary leaves no trace. The first block of a run stays unmixed; the final
// part after the last chunk is mixed by its own formula. Bytes in, bytes out: the stop check
// is the caller's callable.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "delay/mix_table.h"

namespace delay {

struct DelayLine {
  int delaySamples;                        // D >= 1
  std::vector<std::uint8_t> previousBlock; // unmixed samples of the block before; empty at first
  bool firstBlock;                         // set until the run's first block has been handled
  std::vector<std::uint8_t> blockCopy;     // the current block as it was, before mixing
  MixTable fullChunkTable;                 // both for the weight of the delayed sample
  MixTable finalPartTable;
};

DelayLine MakeDelayLine(int delaySamples, float mixtureFactor);

enum class MixResult { kFinished, kAborted };

namespace internal {

// A stop check may also tell how many of its next calls will certainly report false
// (`quietCalls()`) and take that many as made (`skipCalls(n)`); the mix then runs those
// samples without calling it, with the same result. A plain callable has no quiet calls.
template <class StopCheck>
std::size_t QuietCalls(const StopCheck& stopRequested) {
  if constexpr (requires { stopRequested.quietCalls(); }) {
    return stopRequested.quietCalls();
  } else {
    return 0;
  }
}

template <class StopCheck>
void SkipCalls(StopCheck& stopRequested, std::size_t calls) {
  if constexpr (requires { stopRequested.skipCalls(calls); }) stopRequested.skipCalls(calls);
}

// Mixes `block` with `partners` sample by sample, with the stop check after every mixed
// sample; gives false as soon as it reports true.
template <class StopCheck>
bool MixBlock(const MixTable& table, const std::vector<std::uint8_t>& partners,
              std::span<std::uint8_t> block, StopCheck& stopRequested) {
  const std::uint8_t* entries = table.data();
  const std::uint8_t* partner = partners.data();
  std::uint8_t* sample = block.data();
  std::size_t t = 0;
  while (t < block.size()) {
    std::size_t quiet = std::min(QuietCalls(stopRequested), block.size() - t);
    for (std::size_t end = t + quiet; t < end; ++t) {
      sample[t] = entries[MixIndex(sample[t], partner[t])];
    }
    SkipCalls(stopRequested, quiet);
    if (t == block.size()) break;
    sample[t] = entries[MixIndex(sample[t], partner[t])];
    ++t;
    if (stopRequested()) return false;
  }
  return true;
}

}  // namespace internal

// Mixes chunk.size() / D whole blocks in place (chunk.size() must be a multiple of D; it may
// be 0). `stopRequested` is called after every mixed sample and after every block; the first
// call that reports true ends the call with kAborted, the rest of the chunk untouched. After
// kAborted the line is not used again.
template <class StopCheck>
MixResult MixChunk(DelayLine& line, std::span<std::uint8_t> chunk, StopCheck&& stopRequested) {
  const std::size_t blockLength = static_cast<std::size_t>(line.delaySamples);
  assert(chunk.size() % blockLength == 0);
  for (std::size_t start = 0; start + blockLength <= chunk.size(); start += blockLength) {
    std::span<std::uint8_t> block = chunk.subspan(start, blockLength);
    line.blockCopy.assign(block.begin(), block.end());
    if (line.firstBlock) {
      line.firstBlock = false;
    } else if (!internal::MixBlock(line.fullChunkTable, line.previousBlock, block, stopRequested)) {
      return MixResult::kAborted;
    }
    std::swap(line.previousBlock, line.blockCopy);
    if (stopRequested()) return MixResult::kAborted;
  }
  return MixResult::kFinished;
}

// Mixes the part after the last full chunk with the first bytes of the previous block: only
// min(part.size(), previousBlock.size()) bytes are mixed (none when no block came before);
// the rest keep their source values. The stop check is not consulted here.
void MixFinalPart(DelayLine& line, std::span<std::uint8_t> part);

}  // namespace delay
