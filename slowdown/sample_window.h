// The samples the streaming stretcher holds, addressed by their 0-based position in the
// sound data: a contiguous run from start() to end() that grows at the end and is trimmed
// at the front. Trimmed samples are only skipped; an append moves the held ones down once
// the skipped part is as large, so each sample is moved about once on average.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace slowdown {

class SampleWindow {
 public:
  std::int64_t start() const { return start_; }
  std::int64_t end() const { return start_ + std::int64_t(bytes_.size() - skipped_); }

  void append(std::span<const std::uint8_t> samples) {
    if (skipped_ >= bytes_.size() - skipped_) {
      bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(skipped_));
      skipped_ = 0;
    }
    bytes_.insert(bytes_.end(), samples.begin(), samples.end());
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
  std::vector<std::uint8_t> bytes_;
  std::size_t skipped_ = 0;
  std::int64_t start_ = 0;
};

}  // namespace slowdown
