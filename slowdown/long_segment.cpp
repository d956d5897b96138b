// The first copy leaves the window as soon as it is final; the second copy is the segment
// from its 99th sample on: the first copy's output from its 99th byte, then the last 98
// samples, which the window still holds.
#include "slowdown/long_segment.h"

#include <algorithm>

namespace slowdown {
namespace {

constexpr std::int64_t kRamp = kRampLength;

}  // namespace

bool LongSegment::begin(const SampleWindow& window, std::int64_t start, std::int64_t searchedTo,
                        std::int64_t outputStart, StretchSink& sink) {
  auto head = window.view(start, start + kRamp);
  std::copy(head.begin(), head.end(), head_.begin());
  start_ = start;
  outputStart_ = outputStart;
  firstUnwritten_ = start;
  active_ = true;
  sink.keepForRepeats(true);
  return extend(window, searchedTo, sink);
}

bool LongSegment::extend(const SampleWindow& window, std::int64_t searchedTo, StretchSink& sink) {
  searchedTo_ = searchedTo;
  std::int64_t finalEnd = searchedTo - kRamp;  // the segment's last 98 samples may lie beyond
  if (finalEnd <= firstUnwritten_) return true;
  auto firstCopy = window.view(firstUnwritten_, finalEnd);
  firstUnwritten_ = finalEnd;
  return sink.write(firstCopy);
}

bool LongSegment::end(const SampleWindow& window, std::int64_t next, StretchSink& sink) {
  active_ = false;
  const std::int64_t length = next - start_;
  std::array<std::uint8_t, kRampLength> mixed;
  CrossFade(window.view(next - kRamp, next).data(), head_.data(), mixed.data());
  if (!extend(window, next, sink) || !sink.write(mixed)) return false;
  if (length > 2 * kRamp && !sink.repeat(outputStart_ + kRamp, length - 2 * kRamp)) return false;
  sink.keepForRepeats(false);
  return sink.write(window.view(start_ + std::max(kRamp, length - kRamp), next));
}

}  // namespace slowdown
