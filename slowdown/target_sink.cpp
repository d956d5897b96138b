// A repeat goes through a buffer of 64 KiB: copied or read back, then written as one piece.
#include "slowdown/target_sink.h"

#include <algorithm>

namespace slowdown {
namespace {

constexpr std::int64_t kCopySize = std::int64_t{64} * 1024;

}  // namespace

bool TargetSink::write(std::span<const std::uint8_t> bytes) {
  if (keeping_) recent_.append(bytes);
  return sound_.write(bytes);
}

// Straight into the target's buffer where it has room for the whole stretched segment: one
// call, the cross-fade copied once. Never while a long segment's bytes are kept for repeats.
bool TargetSink::writeStretched(std::span<const std::uint8_t> segment) {
  const auto length = std::size_t(StretchedLength(std::int64_t(segment.size())));
  const std::span<std::uint8_t> room = keeping_ ? std::span<std::uint8_t>() : sound_.room(length);
  if (room.empty()) return StretchSink::writeStretched(segment);
  StretchInto(segment, room);
  return sound_.keepRoom();
}

void TargetSink::keepForRepeats(bool keep) {
  if (keep) recent_.restartAt(sound_.samples());
  keeping_ = keep;
}

bool TargetSink::repeat(std::int64_t from, std::int64_t count) {
  copy_.resize(std::size_t(std::min(count, kCopySize)));
  for (std::int64_t done = 0; done < count;) {
    std::span<std::uint8_t> piece(copy_.data(), std::size_t(std::min(count - done, kCopySize)));
    if (!copyBack(from + done, piece) || !write(piece)) return false;
    done += std::int64_t(piece.size());
  }
  return true;
}

bool TargetSink::cutBackTo(std::int64_t length) {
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
