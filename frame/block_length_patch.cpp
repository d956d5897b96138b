// The length patch: the last write to a kept target, through its own handle with plain
// positioned I/O. The first block's 24-bit length is set to the file length - 31 (time
// constant, pack byte and samples).
//
// A 24-bit length describes at most 0xFFFFFF bytes, so a longer target cannot be one block.
// Then the first block is filled to that limit (time constant, pack byte, 0xFFFFFD samples)
// and the remaining samples are moved up, from the last one backwards, to make room for a
// 4-byte header (type 2, a continuation of the sound, and its own 24-bit length) in front of
// every further 0xFFFFFF samples; the terminator byte 0 ends the file. Readers such as sox
// then find every sample. Only the samples after the first block move.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <span>
#include <vector>

#include "frame/failure_reason.h"
#include "frame/fault_injection.h"
#include "frame/handle_table.h"
#include "frame/voc_layout.h"

namespace frame {
namespace {

// The first byte after the first block when that block is filled to the limit.
constexpr std::int64_t kFullFirstBlockEnd = kTimeConstantOffset + kMaxBlockLength;
// Small pieces, as large as a handle's write buffer, so that a long target costs no more
// memory than a short one.
constexpr std::size_t kMoveChunkSize = 1 << 16;

// Runs pread or pwrite until every byte has moved; false (with the reason recorded) if not.
template <class Byte, class Transfer>
bool TransferAt(Transfer transfer, int descriptor, std::int64_t offset, std::span<Byte> bytes) {
  while (!bytes.empty()) {
    ssize_t moved = GatedCall(transfer, descriptor, bytes.data(), bytes.size(), off_t(offset));
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) {
      if (moved < 0) RecordSystemError(errno);
      else RecordFailure("the target ended early");
      return false;
    }
    bytes = bytes.subspan(std::size_t(moved));
    offset += moved;
  }
  return true;
}

bool ReadAt(int descriptor, std::int64_t offset, std::span<std::uint8_t> bytes) {
  return TransferAt(pread, descriptor, offset, bytes);
}

bool WriteAt(int descriptor, std::int64_t offset, std::span<const std::uint8_t> bytes) {
  return TransferAt(pwrite, descriptor, offset, bytes);
}

// Least significant byte first, as the block length field holds it.
std::array<std::uint8_t, 3> LengthField(std::int64_t value) {
  return {std::uint8_t(value & 0xFF), std::uint8_t((value >> 8) & 0xFF),
          std::uint8_t((value >> 16) & 0xFF)};
}

bool WriteContinuationHeader(int descriptor, std::int64_t offset, std::int64_t length) {
  std::array<std::uint8_t, 3> field = LengthField(length);
  std::array<std::uint8_t, kBlockHeaderLength> header{kContinuationBlockType, field[0], field[1],
                                                      field[2]};
  return WriteAt(descriptor, offset, header);
}

// Moves `length` bytes at `start` up by `shift` bytes, the last piece first, so that no byte
// is overwritten before it has been moved.
bool MoveBytesUp(int descriptor, std::int64_t start, std::int64_t length, std::int64_t shift) {
  std::vector<std::uint8_t> piece(std::size_t(std::min<std::int64_t>(length, kMoveChunkSize)));
  for (std::int64_t end = start + length; end > start;) {
    std::size_t size = std::size_t(std::min<std::int64_t>(std::int64_t(piece.size()), end - start));
    end -= std::int64_t(size);
    std::span<std::uint8_t> bytes(piece.data(), size);
    if (!ReadAt(descriptor, end, bytes) || !WriteAt(descriptor, end + shift, bytes)) return false;
  }
  return true;
}

// Splits the samples beyond the full first block into continuation blocks. `fileLength`
// includes the terminator, which stays the last byte.
bool SplitIntoContinuationBlocks(int descriptor, std::int64_t fileLength) {
  std::int64_t samplesEnd = fileLength - 1;
  std::int64_t blocks = (samplesEnd - kFullFirstBlockEnd + kMaxBlockLength - 1) / kMaxBlockLength;
  std::int64_t newLength = fileLength + blocks * kBlockHeaderLength;
  if (GatedCall(ftruncate, descriptor, off_t(newLength)) != 0) {
    RecordSystemError(errno);
    return false;
  }
  for (std::int64_t block = blocks; block >= 1; --block) {
    std::int64_t start = kFullFirstBlockEnd + (block - 1) * kMaxBlockLength;
    std::int64_t length = std::min(kMaxBlockLength, samplesEnd - start);
    std::int64_t shift = block * kBlockHeaderLength;
    if (!MoveBytesUp(descriptor, start, length, shift) ||
        !WriteContinuationHeader(descriptor, start + shift - kBlockHeaderLength, length)) {
      return false;
    }
  }
  const std::array<std::uint8_t, 1> terminator{0};
  return WriteAt(descriptor, newLength - 1, terminator);
}

bool PatchOpenTarget(int descriptor) {
  struct stat status;
  if (GatedCall(fstat, descriptor, &status) != 0) {
    RecordSystemError(errno);
    return false;
  }
  // Everything but the 30 bytes in front of the block's data and the terminator.
  std::int64_t blockLength = std::int64_t(status.st_size) - kTimeConstantOffset - 1;
  if (blockLength > kMaxBlockLength) {
    if (!SplitIntoContinuationBlocks(descriptor, status.st_size)) return false;
    blockLength = kMaxBlockLength;
  }
  return WriteAt(descriptor, kBlockLengthOffset, LengthField(blockLength));
}

}  // namespace

bool PatchBlockLength(FileHandle target) {
  ClearFailure();
  OpenFile* file = FindOpenFile(target);
  return file && FlushPending(*file) && PatchOpenTarget(file->descriptor);
}

}  // namespace frame
