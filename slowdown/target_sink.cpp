// A repeat goes through a buffer of the byte-file layer's write size: read back, then
// written as one piece.
#include "slowdown/target_sink.h"

#include <algorithm>

namespace slowdown {
namespace {

constexpr std::int64_t kCopySize = 64 * 1024;

}  // namespace

TargetSink::TargetSink(frame::FileHandle target, std::int64_t dataStart)
    : target_(target), dataStart_(dataStart) {}

bool TargetSink::write(std::span<const std::uint8_t> bytes) {
  written_ += std::int64_t(bytes.size());
  return frame::FileWrite(target_, bytes);
}

bool TargetSink::repeat(std::int64_t from, std::int64_t count) {
  copy_.resize(std::size_t(std::min(count, kCopySize)));
  for (std::int64_t done = 0; done < count;) {
    std::span<std::uint8_t> piece(copy_.data(), std::size_t(std::min(count - done, kCopySize)));
    if (frame::FileReadAt(target_, dataStart_ + from + done, piece) != std::int32_t(piece.size())) {
      return false;
    }
    if (!write(piece)) return false;
    done += std::int64_t(piece.size());
  }
  return true;
}

bool TargetSink::cutBackTo(std::int64_t length) {
  if (written_ <= length) return true;
  written_ = length;
  return frame::FileTruncate(target_, dataStart_ + length);
}

}  // namespace slowdown
