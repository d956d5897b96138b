// A repeat goes through a buffer of the byte-file layer's write size: read back, then
// written as one piece.
#include "slowdown/target_sink.h"

#include <algorithm>

namespace slowdown {
namespace {

constexpr std::int64_t kCopySize = std::int64_t{64} * 1024;

}  // namespace

bool TargetSink::repeat(std::int64_t from, std::int64_t count) {
  copy_.resize(std::size_t(std::min(count, kCopySize)));
  for (std::int64_t done = 0; done < count;) {
    std::span<std::uint8_t> piece(copy_.data(), std::size_t(std::min(count - done, kCopySize)));
    if (!sound_.readBack(from + done, piece) || !write(piece)) return false;
    done += std::int64_t(piece.size());
  }
  return true;
}

}  // namespace slowdown
