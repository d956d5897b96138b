// Output position p lies at ring index p mod kKept.
#include "slowdown/recent_output.h"

#include <algorithm>

namespace slowdown {
namespace {

std::size_t IndexOf(std::int64_t position) { return std::size_t(position % RecentOutput::kKept); }

}  // namespace

void RecentOutput::append(std::span<const std::uint8_t> bytes) {
  // Only the last kKept bytes can survive. For example, appending 300 KiB gives passed = 307200 -
  // 262144 = 45056; end_ skips those bytes without copying them.
  const std::size_t passed = bytes.size() - std::min(bytes.size(), std::size_t(kKept));
  end_ += std::int64_t(passed);  // bytes the ring could not keep anyway
  bytes = bytes.subspan(passed);
  for (std::size_t done = 0; done < bytes.size();) {
    const std::size_t at = IndexOf(end_);
    // Each piece stops at the ring's end, and the next piece goes on from index 0.
    const std::size_t piece = std::min(bytes.size() - done, ring_.size() - at);
    std::copy_n(bytes.begin() + std::ptrdiff_t(done), piece, ring_.begin() + std::ptrdiff_t(at));
    done += piece;
    end_ += std::int64_t(piece);
  }
  // This keeps start_ no more than kKept behind end_, while keeping a later restartAt point.
  start_ = std::max(start_, end_ - kKept);
}

void RecentOutput::restartAt(std::int64_t end) {
  start_ = end;
  end_ = end;
}

void RecentOutput::cutBackTo(std::int64_t end) {
  end_ = std::min(end_, end);
  start_ = std::min(start_, end_);
}

bool RecentOutput::holds(std::int64_t from, std::int64_t count) const {
  // The span from..from+count must lie wholly inside the kept start_..end_ range.
  return from >= start_ && from + count <= end_;
}

void RecentOutput::copy(std::int64_t from, std::span<std::uint8_t> bytes) const {
  // Callers check holds first; otherwise the ring gives back overwritten bytes.
  for (std::size_t done = 0; done < bytes.size();) {
    const std::size_t at = IndexOf(from + std::int64_t(done));
    const std::size_t piece = std::min(bytes.size() - done, ring_.size() - at);
    std::copy_n(ring_.begin() + std::ptrdiff_t(at), piece, bytes.begin() + std::ptrdiff_t(done));
    done += piece;
  }
}

}  // namespace slowdown
