// The chunk and segment loop over a modelled buffer. Positions are 0-based in the
// sound data; where the loop's rules count 1-based positions in its buffer (the refill test
// and the probe pulled back onto the buffer's last byte), they are worked out from those.
#include "slowdown/streaming_stretcher.h"

#include <algorithm>
#include <array>
#include <utility>

#include "slowdown/time_stretch.h"

namespace slowdown {
namespace {

constexpr std::int64_t kChunkSize = 10240;

}  // namespace

StreamingStretcher::StreamingStretcher(std::int64_t nominalLength, StretchSink& sink,
                                       std::function<bool()> stopRequested)
    : nominalLength_(nominalLength),
      sink_(sink),
      stopRequested_(std::move(stopRequested)),
      chunkSize_(kChunkSize) {}

// Takes no more than the next chunk needs at a time, so that the window holds about a chunk.
StretchState StreamingStretcher::feed(std::span<const std::uint8_t> samples) {
  while (!samples.empty() && state_ == StretchState::kNeedsInput) {
    std::int64_t missing = bufferEnd_ + chunkSize_ - window_.end();
    std::size_t taken = std::min(samples.size(), std::size_t(missing));
    std::ranges::copy(samples.first(taken), room(taken).begin());
    feedRoom(taken);
    samples = samples.subspan(taken);
  }
  return state_;
}

// The samples before the carry (before a long segment's first unwritten one) leave the
// window first.
std::span<std::uint8_t> StreamingStretcher::room(std::size_t count) {
  window_.dropBefore(longSegment_.active() ? longSegment_.firstUnwritten() : segmentStart_);
  return window_.room(count);
}

StretchState StreamingStretcher::feedRoom(std::size_t delivered) {
  window_.keepRoom(delivered);
  advance();
  return state_;
}

StretchState StreamingStretcher::finish() {
  endOfData_ = true;
  advance();
  return state_;
}

// Refills and cuts for as long as the samples fed so far allow.
void StreamingStretcher::advance() {
  while (state_ == StretchState::kNeedsInput && refill()) cutSegments();
}

// Takes the next chunk into the buffer behind the carry (the samples from the segment start
// on); false while the chunk has not been fed whole and the data has not ended. At the end
// the last chunk is what remains, and a refill after it takes nothing. The samples before
// the carry leave the window when room is next made.
bool StreamingStretcher::refill() {
  std::int64_t remaining = window_.end() - bufferEnd_;
  if (!endOfData_ && remaining < chunkSize_) return false;
  if (remaining <= 0) exhausted_ = true;
  if (chunkSize_ > remaining && !lastChunkTaken_) {
    lastChunkTaken_ = true;
    if (remaining > 0) {
      chunkSize_ = remaining;
    } else {
      exhausted_ = true;
    }
  }
  bufferStart_ = segmentStart_;
  if (!exhausted_) bufferEnd_ += chunkSize_;
  probeLength_ = nominalLength_;
  return true;
}

// Segment steps until the buffer needs a refill or the run ends; each one starts with the
// stop check, as long as data is left.
void StreamingStretcher::cutSegments() {
  while (state_ == StretchState::kNeedsInput) {
    if (exhausted_ && segmentStart_ >= bufferEnd_) {
      end(StretchState::kFinished);
    } else if (stopRequested_()) {
      end(StretchState::kStopped);
    } else {
      if (!cutOneSegment()) return;
    }
  }
}

// One cut, and the segment's output unless it ran off; false when a refill comes next (or
// the sink failed).
bool StreamingStretcher::cutOneSegment() {
  const std::int64_t length = bufferEnd_ - bufferStart_;
  if (exhausted_ && length < probeLength_) probeLength_ = length - 1;
  NextStart next = findNextStart();
  if (next.runOff && !exhausted_) {
    if (!followRunOff()) fail();
    return false;
  }
  if (!writeSegment(next.runOff ? bufferEnd_ : next.position)) {
    fail();
    return false;
  }
  if (exhausted_ && segmentStart_ >= bufferEnd_) return true;
  const std::int64_t position = segmentStart_ - bufferStart_ + 1;
  if (position >= chunkSize_) return false;
  if (position + probeLength_ >= length) probeLength_ = length - position;
  return true;
}

// Where the next segment starts. A long segment's search goes on where it stopped: its probe
// sample and every sample searched after it were seen before.
StreamingStretcher::NextStart StreamingStretcher::findNextStart() const {
  if (longSegment_.active()) {
    std::int64_t from = longSegment_.searchedTo();
    std::int64_t rising = from + std::int64_t(FindRisingSample(window_.view(from, bufferEnd_)));
    return {rising == bufferEnd_, rising};
  }
  const std::int64_t held = window_.start();
  Cut cut = CutSegment(window_.view(held, bufferEnd_), std::size_t(segmentStart_ - held + 1),
                       std::size_t(probeLength_));
  return {cut.runOff, held + std::int64_t(cut.nextStart) - 1};
}

// A run-off before the end of the data: the segment is searched again after the refill.
// When this search started from the full probe length on a sample already read, the next
// ones start there too, so the segment becomes (or stays) a long one and what is final of
// it goes out now. The cross-fade needs more than 98 samples of it.
bool StreamingStretcher::followRunOff() {
  if (longSegment_.active()) return longSegment_.extend(window_, bufferEnd_, sink_);
  const std::int64_t seen = bufferEnd_ - segmentStart_;
  if (probeLength_ != nominalLength_ || probeLength_ >= seen || seen <= kRampLength) return true;
  return longSegment_.begin(window_, segmentStart_, bufferEnd_, completedOutput_, sink_);
}

// The run ends as `ending` once the sink has settled its output, or failed if it could not.
void StreamingStretcher::end(StretchState ending) {
  state_ = sink_.settle() ? ending : StretchState::kFailed;
}

bool StreamingStretcher::writeSegment(std::int64_t next) {
  bool written;
  if (longSegment_.active()) {
    written = longSegment_.end(window_, next, sink_);
  } else {
    written = sink_.writeStretched(window_.view(segmentStart_, next));
  }
  completedOutput_ += StretchedLength(next - segmentStart_);
  segmentStart_ = next;
  return written;
}

}  // namespace slowdown
