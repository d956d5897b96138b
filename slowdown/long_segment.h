// A segment whose end lies beyond every sample read so far, written while it is still read.
//
// Once a forward search from the full probe length has run off the buffer, every later
// search from the same segment start probes the same sample, so the segment ends at the
// first rising sample after the data seen. Its first copy is then final up to its last 98
// samples seen so far and goes out at once. The segment's first 98 samples are kept for the
// cross-fade, and its second copy repeats the first copy from the output, so only those 98
// samples and the samples not written yet need to be held, however long the segment grows.
#pragma once

#include <array>
#include <cstdint>

#include "slowdown/cross_fade.h"
#include "slowdown/sample_window.h"
#include "slowdown/stretch_sink.h"

namespace slowdown {

class LongSegment {
 public:
  bool active() const { return active_; }
  // Where the search for the segment's end goes on: every sample before it lies below 128.
  std::int64_t searchedTo() const { return searchedTo_; }
  // The first sample of the segment not written yet; the window must hold it and all after.
  std::int64_t firstUnwritten() const { return firstUnwritten_; }

  // Begins the segment at `start` (its output at output position `outputStart`), with the
  // samples up to `searchedTo` searched in vain; more than 98 of them lie in the segment.
  bool begin(const SampleWindow& window, std::int64_t start, std::int64_t searchedTo,
             std::int64_t outputStart, StretchSink& sink);
  // The samples up to `searchedTo` have been searched in vain: writes the first copy on.
  bool extend(const SampleWindow& window, std::int64_t searchedTo, StretchSink& sink);
  // The segment ends before `next`: writes the rest of its first copy, the cross-fade and
  // its second copy.
  bool end(const SampleWindow& window, std::int64_t next, StretchSink& sink);

 private:
  std::array<std::uint8_t, kRampLength> head_{};
  std::int64_t start_ = 0;
  std::int64_t outputStart_ = 0;
  std::int64_t firstUnwritten_ = 0;
  std::int64_t searchedTo_ = 0;
  bool active_ = false;
};

}  // namespace slowdown
