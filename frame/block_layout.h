// Where a target's samples lie in the file. The first block holds up to kFirstBlockSamples
// samples (its 24-bit length also covers the time constant and the pack byte); every further
// kMaxBlockLength samples follow in a continuation block of their own, behind its 4-byte
// header (type 2 and the block's 24-bit length). A block's header is in the file exactly
// when the block holds a sample, so the layout of n samples depends on n alone, and the
// terminator byte follows the last sample.
#pragma once

#include <cstdint>

#include "frame/voc_layout.h"

namespace frame {

inline constexpr std::int64_t kFirstBlockSamples = kMaxBlockLength - 2;

// The continuation blocks that hold the first `samples` samples.
constexpr std::int64_t ContinuationBlocksOf(std::int64_t samples) {
  return samples <= kFirstBlockSamples ? 0
                                       : (samples - kFirstBlockSamples - 1) / kMaxBlockLength + 1;
}

// The first sample of continuation block `block` (counted from 1).
constexpr std::int64_t FirstSampleOfBlock(std::int64_t block) {
  return kFirstBlockSamples + (block - 1) * kMaxBlockLength;
}

// The file offset just after the first `samples` samples: where the terminator goes.
constexpr std::int64_t EndOfSamples(std::int64_t samples) {
  return kHeaderLength + samples + kBlockHeaderLength * ContinuationBlocksOf(samples);
}

// The file offset of sample `index`.
constexpr std::int64_t OffsetOfSample(std::int64_t index) { return EndOfSamples(index + 1) - 1; }

// The file offset of continuation block `block`'s header.
constexpr std::int64_t OffsetOfBlockHeader(std::int64_t block) {
  return EndOfSamples(FirstSampleOfBlock(block));
}

// The samples a sound data of `length` bytes between the header record and the terminator
// holds, or -1 when no number of samples lays out to that length.
constexpr std::int64_t SamplesInSoundData(std::int64_t length) {
  if (length <= kFirstBlockSamples) return length;
  const std::int64_t rest = length - kFirstBlockSamples;
  const std::int64_t blocks =
      (rest + kBlockHeaderLength + kMaxBlockLength - 1) / (kBlockHeaderLength + kMaxBlockLength);
  const std::int64_t samples = length - blocks * kBlockHeaderLength;
  return samples > 0 && EndOfSamples(samples) == kHeaderLength + length ? samples : -1;
}

}  // namespace frame
