// Segment cuts search the caller's buffer by 1-based positions, as the run counts them;
// the stretch is the segment's head and tail around the cross-fade.
#include "slowdown/time_stretch.h"

#include <algorithm>
#include <iterator>

#include "frame/round_half_even.h"

namespace slowdown {
namespace {

constexpr std::uint8_t kMidLevel = 128;
constexpr std::size_t kRamp = kRampLength;

// Forward search: the first position after `probe` whose sample is 128 or above starts the
// next segment; none up to the end of the buffer is run-off.
Cut SearchForward(std::span<const std::uint8_t> buffer, std::size_t probe) {
  if (probe >= buffer.size()) return {true, 0};
  std::size_t rising = probe + FindRisingSample(buffer.subspan(probe));
  if (rising == buffer.size()) return {true, 0};
  return {false, rising + 1};
}

// Backward search: the last position between `segmentStart` and `probe` (both excluded)
// whose sample is 128 or below starts the next segment; with none, the segment is the
// probe length long (one sample at least).
Cut SearchBackward(std::span<const std::uint8_t> buffer, std::size_t segmentStart,
                   std::size_t probe) {
  if (probe <= segmentStart + 1) return {false, std::max(probe, segmentStart + 1)};
  auto first = std::make_reverse_iterator(buffer.begin() + (probe - 1));
  auto last = std::make_reverse_iterator(buffer.begin() + segmentStart);
  auto falling = std::find_if(first, last, [](std::uint8_t sample) { return sample <= kMidLevel; });
  if (falling == last) return {false, probe};
  return {false, static_cast<std::size_t>(falling.base() - buffer.begin())};
}

}  // namespace

std::size_t FindRisingSample(std::span<const std::uint8_t> samples) {
  auto rising = std::find_if(samples.begin(), samples.end(),
                             [](std::uint8_t sample) { return sample >= kMidLevel; });
  return static_cast<std::size_t>(rising - samples.begin());
}

int NominalLength(std::int32_t sampleRate) {
  return static_cast<int>(frame::RoundHalfEven(sampleRate * 28.0 / 1000.0));
}

Cut CutSegment(std::span<const std::uint8_t> buffer, std::size_t segmentStart,
               std::size_t probeLength) {
  std::size_t probe = segmentStart + probeLength;
  if (probe <= buffer.size() && buffer[probe - 1] > kMidLevel) {
    return SearchBackward(buffer, segmentStart, probe);
  }
  return SearchForward(buffer, probe);
}

StretchedPieces StretchPieces(std::span<const std::uint8_t> segment,
                              std::array<std::uint8_t, kRampLength>& fade) {
  const std::size_t length = segment.size();
  if (length <= kRamp) return {segment, {}, segment};
  CrossFade(segment.data() + (length - kRamp), segment.data(), fade.data());
  return {segment.first(length - kRamp), fade, segment.subspan(kRamp)};
}

// The cross-fade is mixed in its place in `out`, between the head and the tail, so that it
// is not copied there afterwards.
void StretchInto(std::span<const std::uint8_t> segment, std::span<std::uint8_t> out) {
  const std::size_t length = segment.size();
  if (length <= kRamp) {
    std::copy(segment.begin(), segment.end(),
              std::copy(segment.begin(), segment.end(), out.begin()));
    return;
  }
  auto fade = std::copy(segment.begin(), segment.end() - kRamp, out.begin());
  CrossFade(segment.data() + (length - kRamp), segment.data(), &*fade);
  std::copy(segment.begin() + kRamp, segment.end(), fade + kRamp);
}

void StretchSegment(std::span<const std::uint8_t> segment, std::vector<std::uint8_t>& out) {
  out.resize(std::size_t(StretchedLength(std::int64_t(segment.size()))));
  StretchInto(segment, out);
}

}  // namespace slowdown
