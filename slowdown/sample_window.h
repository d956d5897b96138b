// The samples the streaming stretcher holds, addressed by their 0-based position in the
// sound data: a contiguous run from start() to end() that grows at the end, where the sound
// is read straight into it, and is trimmed at the front. Trimmed samples are only skipped;
// making room moves the held ones down once the skipped part is as large, so each sample is
// moved about once on average.
#pragma once

#include <cstdint>
#include <span>

#include "frame/unzeroed_bytes.h"

namespace slowdown {

class SampleWindow {
 public:
  std::int64_t start() const { return start_; }
  std::int64_t end() const { return start_ + std::int64_t(bytes_.size() - skipped_); }

  // Room for `count` samples at the end, to be filled and then kept (keepRoom) or not.
  std::span<std::uint8_t> room(std::size_t count) {
    if (skipped_ >= bytes_.size() - skipped_) {
      bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(skipped_));
      skipped_ = 0;
    }
    bytes_.resize(bytes_.size() + count);
    roomLeft_ = count;
    return std::span<std::uint8_t>(bytes_).last(count);
  }
  // Keeps the first `count` samples of the room last given; the rest is dropped.
  void keepRoom(std::size_t count) {
    bytes_.resize(bytes_.size() - (roomLeft_ - count));
    roomLeft_ = 0;
  }
  // Forgets the samples before `position` (start() <= position <= end()).
  void dropBefore(std::int64_t position) {
    skipped_ += std::size_t(position - start_);
    start_ = position;
  }
  // The samples from `from` up to, not including, `to` (both within the window).
  std::span<const std::uint8_t> view(std::int64_t from, std::int64_t to) const {
    return std::span<const std::uint8_t>(bytes_).subspan(skipped_ + std::size_t(from - start_),
                                                         std::size_t(to - from));
  }

 private:
  frame::UnzeroedBytes bytes_;
  std::size_t skipped_ = 0;
  std::size_t roomLeft_ = 0;
  std::int64_t start_ = 0;
};

}  // namespace slowdown
