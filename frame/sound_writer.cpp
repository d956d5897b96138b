// Each piece written or read back lies inside one block, so it is one contiguous run of
// file bytes; so does a room, which is refused where a block's header would go first.
#include "frame/sound_writer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "frame/block_layout.h"

namespace frame {
namespace {

// How many samples from `index` on lie in the block of sample `index`.
std::int64_t RoomInBlock(std::int64_t index) {
  // With F = kFirstBlockSamples and M = kMaxBlockLength, index F+M+5 lies 5 samples into the
  // second continuation block, so M-5 samples remain in it.
  if (index < kFirstBlockSamples) return kFirstBlockSamples - index;
  return kMaxBlockLength - (index - kFirstBlockSamples) % kMaxBlockLength;
}

// True for the first sample of each continuation block, whose header must go out before it; never
// for sample 0.
bool StartsContinuationBlock(std::int64_t index) {
  return index >= kFirstBlockSamples && (index - kFirstBlockSamples) % kMaxBlockLength == 0;
}

constexpr std::array<std::uint8_t, kBlockHeaderLength> kFullContinuationHeader = {
    kContinuationBlockType, 0xFF, 0xFF, 0xFF};
// Ties these header length bytes to kMaxBlockLength.
static_assert(kMaxBlockLength == 0xFFFFFF);

}  // namespace

bool SoundWriter::write(std::span<const std::uint8_t> samples) {
  while (!samples.empty()) {
    // The header is sent only when samples_ sits exactly at a block's start, so a write that
    // stopped at a boundary sends it with the next call.
    if (StartsContinuationBlock(samples_) && !FileWrite(target_, kFullContinuationHeader)) {
      return false;
    }
    const std::size_t piece =
        std::size_t(std::min<std::int64_t>(std::int64_t(samples.size()), RoomInBlock(samples_)));
    if (!FileWrite(target_, samples.first(piece))) return false;
    samples_ += std::int64_t(piece);
    samples = samples.subspan(piece);
  }
  return true;
}

std::span<std::uint8_t> SoundWriter::room(std::size_t count) {
  // A room never holds a header, so at a block's start the caller has to use write.
  if (StartsContinuationBlock(samples_) || std::int64_t(count) > RoomInBlock(samples_)) return {};
  std::span<std::uint8_t> room = FileWriteRoom(target_, count);
  roomSamples_ = room.size();
  return room;
}

std::span<std::uint8_t> SoundWriter::largestRoom() {
  if (StartsContinuationBlock(samples_)) return {};
  const auto left = std::int64_t(FileWriteRoomLeft(target_));
  return room(std::size_t(std::min(RoomInBlock(samples_), left)));
}

bool SoundWriter::keepRoom() { return keepRoom(roomSamples_); }

bool SoundWriter::keepRoom(std::size_t used) {
  // Keeping more than the room held is clamped, and zeroing roomSamples_ makes a second keep add
  // nothing.
  used = std::min(used, std::exchange(roomSamples_, 0));
  samples_ += std::int64_t(used);
  return FileKeepRoom(target_, used);
}

void SoundWriter::dropRoom() {
  roomSamples_ = 0;
  FileDropRoom(target_);
}

bool SoundWriter::readBack(std::int64_t from, std::span<std::uint8_t> samples) {
  while (!samples.empty()) {
    const std::size_t piece =
        std::size_t(std::min<std::int64_t>(std::int64_t(samples.size()), RoomInBlock(from)));
    // A short read, from the end of the file or an error, fails the whole call.
    if (FileReadAt(target_, OffsetOfSample(from), samples.first(piece)) != std::int32_t(piece)) {
      return false;
    }
    from += std::int64_t(piece);
    samples = samples.subspan(piece);
  }
  return true;
}

bool SoundWriter::cutBackTo(std::int64_t samples) {
  // A count at or above samples_ succeeds without touching the file.
  if (samples_ <= samples) return true;
  samples_ = samples;
  return FileTruncate(target_, EndOfSamples(samples));
}

}  // namespace frame
