// The length patch: the last write to a kept target, through its own handle with positioned
// writes. The samples the target holds follow from its length (see block_layout.h); the
// patch writes the lengths the writer could not know: the first block's (the samples + 2,
// for the time constant and pack byte, or the full 24-bit length when continuation blocks
// follow), and the last continuation block's when that block is not full. No other byte is
// touched.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <span>

#include "frame/block_layout.h"
#include "frame/failure_reason.h"
#include "frame/fault_injection.h"
#include "frame/handle_table.h"

namespace frame {
namespace {

// Least significant byte first, as the block length field holds it.
std::array<std::uint8_t, 3> LengthField(std::int64_t value) {
  return {std::uint8_t(value & 0xFF), std::uint8_t((value >> 8) & 0xFF),
          std::uint8_t((value >> 16) & 0xFF)};
}

bool WriteLengthAt(int descriptor, std::int64_t offset, std::int64_t length) {
  const std::array<std::uint8_t, 3> field = LengthField(length);
  ssize_t written = GatedCall(pwrite, descriptor, field.data(), field.size(), off_t(offset));
  if (written == ssize_t(field.size())) return true;
  if (written < 0)
    RecordSystemError(errno);
  else
    RecordFailure("disk full");
  return false;
}

// The samples of a target of `fileLength` bytes (header record, sound data, terminator).
std::int64_t SamplesOfTarget(std::int64_t fileLength) {
  std::int64_t samples = SamplesInSoundData(fileLength - kHeaderLength - 1);
  if (samples < 0) RecordFailure("the target's blocks do not add up to its length");
  return samples;
}

bool PatchLengths(int descriptor, std::int64_t samples) {
  const std::int64_t blocks = ContinuationBlocksOf(samples);
  if (blocks == 0) return WriteLengthAt(descriptor, kBlockLengthOffset, samples + 2);
  const std::int64_t lastBlockSamples = samples - FirstSampleOfBlock(blocks);
  const bool lastIsFull = lastBlockSamples == kMaxBlockLength;
  return WriteLengthAt(descriptor, kBlockLengthOffset, kMaxBlockLength) &&
         (lastIsFull ||
          WriteLengthAt(descriptor, OffsetOfBlockHeader(blocks) + 1, lastBlockSamples));
}

}  // namespace

bool PatchBlockLength(FileHandle target) {
  ClearFailure();
  OpenFile* file = FindOpenFile(target);
  if (!file || !file->buffer.flush()) return false;
  struct stat status;
  if (GatedCall(fstat, file->descriptor, &status) != 0) {
    RecordSystemError(errno);
    return false;
  }
  const std::int64_t samples = SamplesOfTarget(std::int64_t(status.st_size));
  return samples >= 0 && PatchLengths(file->descriptor, samples);
}

}  // namespace frame
