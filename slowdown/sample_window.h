// The samples the streaming stretcher holds, addressed by their 0-based position in the
// sound data: a contiguous run from start() to end() that grows at the end and is trimmed
// at the front.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace slowdown {

class SampleWindow {
 public:
  std::int64_t start() const { return start_; }
  std::int64_t end() const { return start_ + std::int64_t(bytes_.size()); }

  void append(std::span<const std::uint8_t> samples) {
    bytes_.insert(bytes_.end(), samples.begin(), samples.end());
  }
  // Forgets the samples before `position` (start() <= position <= end()).
  void dropBefore(std::int64_t position) {
    bytes_.erase(bytes_.begin(), bytes_.begin() + (position - start_));
    start_ = position;
  }
  // The samples from `from` up to, not including, `to` (both within the window).
  std::span<const std::uint8_t> view(std::int64_t from, std::int64_t to) const {
    return std::span<const std::uint8_t>(bytes_).subspan(std::size_t(from - start_),
                                                         std::size_t(to - from));
  }

 private:
  std::vector<std::uint8_t> bytes_;
  std::int64_t start_ = 0;
};

}  // namespace slowdown
