// The stream reads the source straight into the caller's samples while they lie inside a
// block; at a block's end it reads pieces of 64 KiB into a buffer of its own and finds the
// block headers there, a header that straddles two pieces moved to the front of the buffer
// before the next piece is read behind it.
#include "frame/sound_stream.h"

#include <algorithm>

#include "frame/voc_layout.h"

namespace frame {
namespace {

constexpr std::size_t kPieceSize = std::size_t{64} * 1024;
constexpr std::int64_t kNoBlockEnd = -1;

// Where the first block's data ends, when that end is one the stream examines.
std::int64_t FirstBlockEnd(std::int64_t firstBlockLength) {
  std::int64_t end = kTimeConstantOffset + firstBlockLength;
  return end >= kHeaderLength ? end : kNoBlockEnd;
}

}  // namespace

SoundStream::SoundStream(FileHandle source, std::int64_t firstBlockLength)
    : source_(source),
      buffer_(kPieceSize),
      position_(kHeaderLength),
      blockEnd_(FirstBlockEnd(firstBlockLength)) {}

std::int64_t SoundStream::read(std::span<std::uint8_t> samples) {
  std::size_t delivered = 0;
  while (delivered < samples.size()) {
    while (position_ == blockEnd_) {  // an empty continuation block is passed at once
      if (!examineBlockEnd()) return -1;
    }
    std::int64_t got = buffered() > 0 ? takeBuffered(samples.subspan(delivered))
                                      : readDirectly(samples.subspan(delivered));
    if (got < 0) return -1;
    if (got == 0) break;
    position_ += got;
    delivered += std::size_t(got);
  }
  return std::int64_t(delivered);
}

// The most of `samples` that lie in the current block.
std::span<std::uint8_t> SoundStream::inBlock(std::span<std::uint8_t> samples) const {
  if (blockEnd_ == kNoBlockEnd) return samples;
  return samples.first(std::min(samples.size(), std::size_t(blockEnd_ - position_)));
}

std::int64_t SoundStream::takeBuffered(std::span<std::uint8_t> samples) {
  const std::span<std::uint8_t> room = inBlock(samples);
  const std::size_t taken = std::min(room.size(), buffered());
  std::copy_n(buffer_.begin() + std::ptrdiff_t(begin_), taken, room.begin());
  begin_ += taken;
  return std::int64_t(taken);
}

// With nothing buffered, sound that lies inside the block goes straight to the caller.
std::int64_t SoundStream::readDirectly(std::span<std::uint8_t> samples) {
  return FileRead(source_, inBlock(samples));
}

// At the end of a block: a continuation header is passed and its data becomes the current
// block; anything else is sound up to the end of the file. False on a read error.
bool SoundStream::examineBlockEnd() {
  if (!bufferAtLeast(kBlockHeaderLength)) return false;
  const std::uint8_t* next = buffer_.data() + begin_;
  blockEnd_ = kNoBlockEnd;
  if (buffered() >= kBlockHeaderLength && next[0] == kContinuationBlockType) {
    std::int64_t length = LengthFieldValue(std::span<const std::uint8_t, 3>(next + 1, 3));
    begin_ += kBlockHeaderLength;
    position_ += kBlockHeaderLength;
    blockEnd_ = position_ + length;
  }
  return true;
}

// Reads until `count` bytes wait or the file has ended; false on a read error.
bool SoundStream::bufferAtLeast(std::size_t count) {
  while (buffered() < count) {
    std::int64_t got = refill();
    if (got <= 0) return got == 0;
  }
  return true;
}

// Moves the waiting bytes to the front and reads the next piece behind them: the bytes
// read, 0 at the end of the file, -1 on a read error.
std::int64_t SoundStream::refill() {
  std::copy(buffer_.begin() + std::ptrdiff_t(begin_), buffer_.begin() + std::ptrdiff_t(end_),
            buffer_.begin());
  end_ = buffered();
  begin_ = 0;
  std::int64_t got = FileRead(source_, std::span<std::uint8_t>(buffer_).subspan(end_));
  if (got > 0) end_ += std::size_t(got);
  return got;
}

}  // namespace frame
