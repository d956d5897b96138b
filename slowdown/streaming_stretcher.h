// DAWDLE's time stretch as a streaming effect: fed the sound data in pieces of any size, it
// cuts segments and hands their stretched bytes to a sink, checking for a stop before every
// cut. The cuts are those of a plain chunk loop: the sound is taken into a buffer in chunks of
// 10240 bytes (the last one holding what remains), the bytes not yet placed in a segment
// are carried from refill to refill, and the probe length is reset at every refill and
// shortened near the buffer's end. That buffer is only modelled, by 0-based positions in the
// sound data, so the output does not depend on how the caller slices the bytes it feeds.
//
// Costs: no sample is searched more than a few times, and a segment that spans many chunks
// is written while it is read (see LongSegment), so the samples held stay about one chunk
// and the carry whatever the data.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "slowdown/long_segment.h"
#include "slowdown/sample_window.h"
#include "slowdown/stretch_sink.h"

namespace slowdown {

enum class StretchState {
  kNeedsInput,  // waits for more sound data, or for finish()
  kFinished,    // every sample has been written
  kStopped,     // the stop check said so before a cut; the segments written so far stay
  kFailed,      // the sink could not write
};

class StreamingStretcher {
 public:
  // `stopRequested` is called once before every cut, as the run's keyboard check.
  StreamingStretcher(std::int64_t nominalLength, StretchSink& sink,
                     std::function<bool()> stopRequested);

  // Takes the next bytes of the sound data and stretches every segment it can cut.
  StretchState feed(std::span<const std::uint8_t> samples);
  // Room for the next `count` bytes of the sound data, to be read straight into it; then
  // feedRoom takes the first `delivered` of them as feed would.
  std::span<std::uint8_t> room(std::size_t count);
  StretchState feedRoom(std::size_t delivered);
  // The sound data has ended: cuts and stretches the rest.
  StretchState finish();
  // Output bytes of the segments written whole. After a stop the sink may hold more: the
  // first part of a long segment, which the caller drops to keep only whole segments.
  std::int64_t completedOutput() const { return completedOutput_; }

 private:
  struct NextStart {
    bool runOff;
    std::int64_t position;
  };

  void advance();
  bool refill();
  void cutSegments();
  bool cutOneSegment();
  NextStart findNextStart() const;
  bool followRunOff();
  bool writeSegment(std::int64_t next);
  void end(StretchState ending);
  void fail() { state_ = StretchState::kFailed; }

  const std::int64_t nominalLength_;
  StretchSink& sink_;
  std::function<bool()> stopRequested_;
  StretchState state_ = StretchState::kNeedsInput;
  bool endOfData_ = false;

  // The modelled buffer, [bufferStart_, bufferEnd_); the window holds its samples from the
  // carry's start on (from the first unwritten one of a long segment) and the next chunk's.
  std::int64_t bufferStart_ = 0;
  std::int64_t bufferEnd_ = 0;
  std::int64_t chunkSize_;
  bool lastChunkTaken_ = false;
  bool exhausted_ = false;
  std::int64_t segmentStart_ = 0;
  std::int64_t probeLength_ = 0;
  SampleWindow window_;
  LongSegment longSegment_;

  std::int64_t completedOutput_ = 0;
};

}  // namespace slowdown
