// A repeat goes through a buffer of 64 KiB: copied or read back, then written as one piece.
#include "slowdown/target_sink.h"

#include <algorithm>
#include <utility>

namespace slowdown {
namespace {

constexpr std::int64_t kCopySize = std::int64_t{64} * 1024;

}  // namespace

bool TargetSink::write(std::span<const std::uint8_t> bytes) {
  if (!settle()) return false;
  if (keeping_) recent_.append(bytes);
  return sound_.write(bytes);
}

// Straight into the room where the whole stretched segment fits, the cross-fade mixed in
// its place there; a new room is taken where it does not. Never while a long segment's
// bytes are kept for repeats, nor where no room holds the segment (at the end of a buffer,
// or where a block's header comes next): it is written in pieces then.
bool TargetSink::writeStretched(std::span<const std::uint8_t> segment) {
  const auto length = std::size_t(StretchedLength(std::int64_t(segment.size())));
  if (!keeping_ && room_.size() - filled_ < length) {
    if (!settle()) return false;
    room_ = sound_.largestRoom();
  }
  if (keeping_ || room_.size() - filled_ < length) return StretchSink::writeStretched(segment);
  StretchInto(segment, room_.subspan(filled_, length));
  filled_ += length;
  return true;
}

// A failure here shows at the next write, which fails with the same reason.
void TargetSink::keepForRepeats(bool keep) {
  settle();
  if (keep) recent_.restartAt(sound_.samples());
  keeping_ = keep;
}

bool TargetSink::settle() {
  if (room_.empty()) return true;
  room_ = {};
  return sound_.keepRoom(std::exchange(filled_, 0));
}

bool TargetSink::repeat(std::int64_t from, std::int64_t count) {
  if (!settle()) return false;
  copy_.resize(std::size_t(std::min(count, kCopySize)));
  for (std::int64_t done = 0; done < count;) {
    std::span<std::uint8_t> piece(copy_.data(), std::size_t(std::min(count - done, kCopySize)));
    if (!copyBack(from + done, piece) || !write(piece)) return false;
    done += std::int64_t(piece.size());
  }
  return true;
}

bool TargetSink::cutBackTo(std::int64_t length) {
  if (!settle()) return false;
  recent_.cutBackTo(length);
  return sound_.cutBackTo(length);
}

// The output from `from` on, from memory where it is still kept.
bool TargetSink::copyBack(std::int64_t from, std::span<std::uint8_t> bytes) {
  if (!recent_.holds(from, std::int64_t(bytes.size()))) return sound_.readBack(from, bytes);
  recent_.copy(from, bytes);
  return true;
}

}  // namespace slowdown
