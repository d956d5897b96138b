// The chunk and segment loop of DAWDLE. The input buffer holds the carry (the bytes not
// yet placed in a segment) followed by the chunk read last; positions in it are 1-based.
// A segment that runs off the buffer's end is searched again after the next refill, so
// every source byte lands in exactly one segment, however long the segment grows.
#include "slowdown/slow_down_run.h"

#include <span>
#include <vector>

#include "frame/file_layer.h"
#include "frame/sound_stream.h"
#include "screen/number_text.h"
#include "slowdown/time_stretch.h"

namespace slowdown {
namespace {

constexpr std::int64_t kChunkSize = 10240;
constexpr std::int16_t kValueColumn = 15;
constexpr std::int16_t kSampleRateRow = 8;
constexpr std::int16_t kFileLengthRow = 9;
constexpr std::int16_t kBytesReadRow = 10;

class SlowDownRun {
 public:
  SlowDownRun(screen::ToolSession& session, const frame::VocHeader& header,
              std::int32_t sampleRate)
      : s_(session), escapePressed_(session.escapeCheck()),
        nominalLength_(NominalLength(sampleRate)),
        sound_(session.files.source, frame::FirstBlockLength(header)) {}

  screen::RunOutcome run(const frame::VocHeader& header, std::int32_t sampleRate);

 private:
  bool setUp(const frame::VocHeader& header, std::int32_t sampleRate);
  bool refill();
  bool segmentLoop();
  bool writeSegment(std::int64_t nextStart);
  std::int64_t length() const { return std::int64_t(input_.size()); }
  bool fail(const std::string& verb, const std::string& name);

  screen::ToolSession& s_;
  screen::EscapeCheck escapePressed_;
  std::int64_t nominalLength_;
  frame::SoundStream sound_;
  std::int64_t probeLength_ = 0;
  std::int64_t chunkSize_ = kChunkSize;
  std::int64_t segmentStart_ = 1;
  bool lastChunkRead_ = false;
  bool sourceExhausted_ = false;
  std::vector<std::uint8_t> input_;
  frame::ByteBuffer chunk_;
  std::vector<std::uint8_t> stretched_;
  screen::RunOutcome outcome_;
};

screen::RunOutcome SlowDownRun::run(const frame::VocHeader& header, std::int32_t sampleRate) {
  if (setUp(header, sampleRate) && refill() && segmentLoop() &&
      frame::WriteTerminator(s_.files.target) && frame::FileFlush(s_.files.target)) {
    return outcome_;
  }
  if (outcome_.failure.empty()) fail("write", s_.targetName);
  return outcome_;
}

// Status values and the header copy; false when the source's length cannot be learnt.
bool SlowDownRun::setUp(const frame::VocHeader& header, std::int32_t sampleRate) {
  s_.print(kValueColumn, kSampleRateRow, screen::NumberText(sampleRate));
  std::int64_t sourceLength = frame::FileLength(s_.files.source);
  if (sourceLength < 0) return fail("read", s_.sourceName);
  s_.print(kValueColumn, kFileLengthRow, screen::NumberText(sourceLength));
  return frame::WriteVocHeader(s_.files.target, header);
}

// Keeps the carry, reads the next chunk behind it and shows the bytes read. The chunk that
// the sound stream cannot fill is the last; its length is what the stream delivered.
bool SlowDownRun::refill() {
  if (lastChunkRead_) sourceExhausted_ = true;
  input_.erase(input_.begin(), input_.begin() + std::min(segmentStart_ - 1, length()));
  if (!sourceExhausted_) {
    chunk_.resize(std::size_t(chunkSize_));
    std::int64_t delivered = sound_.Read(chunk_);
    if (delivered < 0) return fail("read", s_.sourceName);
    if (delivered < chunkSize_) {
      lastChunkRead_ = true;
      sourceExhausted_ = delivered == 0;
      if (delivered > 0) chunkSize_ = delivered;
    }
    input_.insert(input_.end(), chunk_.begin(), chunk_.begin() + delivered);
  }
  s_.print(kValueColumn, kBytesReadRow, screen::NumberText(sound_.fileBytesConsumed()));
  segmentStart_ = 1;
  probeLength_ = nominalLength_;
  return true;
}

// Cuts and writes segments until the data is used up or ESC; false on a file error.
bool SlowDownRun::segmentLoop() {
  while (!(sourceExhausted_ && segmentStart_ > length())) {
    if (escapePressed_()) {
      outcome_.aborted = true;
      return true;
    }
    if (sourceExhausted_ && length() < probeLength_) probeLength_ = length() - 1;
    Cut cut = CutSegment(input_, std::size_t(segmentStart_), std::size_t(probeLength_));
    if (cut.runOff && !sourceExhausted_) {
      if (!refill()) return false;
      continue;
    }
    if (!writeSegment(cut.runOff ? length() + 1 : std::int64_t(cut.nextStart))) return false;
    if (sourceExhausted_ && segmentStart_ > length()) continue;
    if (segmentStart_ >= chunkSize_) {
      if (!refill()) return false;
      continue;
    }
    if (segmentStart_ + probeLength_ >= length()) probeLength_ = length() - segmentStart_;
  }
  return true;
}

bool SlowDownRun::writeSegment(std::int64_t nextStart) {
  std::span<const std::uint8_t> segment(input_.data() + segmentStart_ - 1,
                                        std::size_t(nextStart - segmentStart_));
  StretchSegment(segment, stretched_);
  segmentStart_ = nextStart;
  return frame::FileWrite(s_.files.target, std::span<const std::uint8_t>(stretched_));
}

bool SlowDownRun::fail(const std::string& verb, const std::string& name) {
  outcome_.failure = screen::FileFailure(verb, name);
  return false;
}

}  // namespace

screen::RunOutcome RunSlowDown(screen::ToolSession& session, const frame::VocHeader& header,
                               std::int32_t sampleRate) {
  return SlowDownRun(session, header, sampleRate).run(header, sampleRate);
}

}  // namespace slowdown
