// The stream reads the source in pieces of 64 KiB into a buffer of its own and finds the
// block headers there; a header that straddles two pieces is moved to the front of the
// buffer before the next piece is read behind it.
#include "frame/sound_stream.h"

#include <algorithm>

#include "frame/voc_layout.h"

namespace frame {
namespace {

constexpr std::size_t kPieceSize = 64 * 1024;
constexpr std::int64_t kNoBlockEnd = -1;

// Where the first block's data ends, when that end is one the stream examines.
std::int64_t FirstBlockEnd(std::int64_t firstBlockLength) {
  std::int64_t end = kTimeConstantOffset + firstBlockLength;
  return end >= kHeaderLength ? end : kNoBlockEnd;
}

}  // namespace

SoundStream::SoundStream(FileHandle source, std::int64_t firstBlockLength)
    : source_(source), buffer_(kPieceSize), position_(kHeaderLength),
      blockEnd_(FirstBlockEnd(firstBlockLength)) {}

std::int64_t SoundStream::read(std::span<std::uint8_t> samples) {
  std::size_t delivered = 0;
  while (delivered < samples.size()) {
    if (position_ == blockEnd_ && !examineBlockEnd()) return -1;
    if (buffered() == 0) {
      std::int64_t got = refill();
      if (got < 0) return -1;
      if (got == 0) break;
    }
    std::size_t take = std::min(samples.size() - delivered, buffered());
    if (blockEnd_ != kNoBlockEnd) take = std::min(take, std::size_t(blockEnd_ - position_));
    std::copy_n(buffer_.begin() + std::ptrdiff_t(begin_), take,
                samples.begin() + std::ptrdiff_t(delivered));
    begin_ += take;
    position_ += std::int64_t(take);
    delivered += take;
  }
  return std::int64_t(delivered);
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
  std::int32_t got = FileRead(source_, std::span<std::uint8_t>(buffer_).subspan(end_));
  if (got > 0) end_ += std::size_t(got);
  return got;
}

}  // namespace frame
