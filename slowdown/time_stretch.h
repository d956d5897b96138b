// The time-stretch engine of DAWDLE: cuts the sound data into segments of about 28 ms that
// end where the waveform rises through the mid level 128, and writes each segment twice,
// the two copies joined by a 98-sample cross-fade. Bytes in, bytes out: the streaming
// stretcher owns the buffer, the probe length bookkeeping and the output.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "slowdown/cross_fade.h"

namespace slowdown {

// Samples in 28 ms at `sampleRate`, rounded half to even.
int NominalLength(std::int32_t sampleRate);

// Result of CutSegment: either run-off (no segment end before the end of the buffer) or the
// 1-based position where the next segment starts.
struct Cut {
  bool runOff;
  std::size_t nextStart;
};

// Finds the end of the segment that starts at the 1-based `segmentStart` (1..n) by probing
// `probeLength` samples further on and searching forward or backward from there for a
// rising crossing of the mid level. Segments have no length limit. A probe length of 0 on
// a sample above 128 gives the one-sample segment at `segmentStart`, so a run always ends.
Cut CutSegment(std::span<const std::uint8_t> buffer, std::size_t segmentStart,
               std::size_t probeLength);

// The 0-based index of the first sample of 128 or above in `samples`, where a forward search
// ends; samples.size() when there is none.
std::size_t FindRisingSample(std::span<const std::uint8_t> samples);

// Bytes StretchSegment makes of a segment of `length` samples.
constexpr std::int64_t StretchedLength(std::int64_t length) {
  return length > kRampLength ? 2 * length - kRampLength : 2 * length;
}

// The stretched segment of S samples as the three pieces it is made of, in order: the
// segment up to its last 98 samples, the cross-fade (mixed into `fade`), the segment from
// its 99th sample on, 2S - 98 bytes in all; or the segment, nothing and the segment again
// (2S bytes) when S <= 98. The pieces point into the segment and `fade`, so that they can
// go out without being copied together first.
struct StretchedPieces {
  std::span<const std::uint8_t> head;
  std::span<const std::uint8_t> fade;
  std::span<const std::uint8_t> tail;
};
StretchedPieces StretchPieces(std::span<const std::uint8_t> segment,
                              std::array<std::uint8_t, kRampLength>& fade);

// Writes the stretched segment into `out`, which holds StretchedLength(segment.size())
// bytes: its pieces one after another.
void StretchInto(std::span<const std::uint8_t> segment, std::span<std::uint8_t> out);

// Replaces out's contents with the stretched segment. Reusing `out` avoids any allocation
// once it has grown.
void StretchSegment(std::span<const std::uint8_t> segment, std::vector<std::uint8_t>& out);

}  // namespace slowdown
