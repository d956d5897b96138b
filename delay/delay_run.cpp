// The chunk loop of REPRISE. Full chunks hold whole delay blocks, so the delay line needs
// one block of history. A source shorter than one chunk is taken as one chunk of the whole
// blocks it holds (none when it is shorter than one delay), and the rest is the final
// part: nothing is padded and the target holds exactly as many samples as the source.
#include "delay/delay_run.h"

#include <algorithm>
#include <span>

#include "delay/delay_line.h"
#include "frame/file_layer.h"
#include "frame/round_half_even.h"
#include "screen/number_text.h"

namespace delay {
namespace {

constexpr double kSamplesPerChunk = 20000.0;
constexpr int kFieldEnd = 26;  // one past the last cell of an entry field

class DelayRun {
 public:
  DelayRun(screen::ToolSession& session, const DelayParameters& parameters,
           const ChunkGeometry& geometry)
      : s_(session), escapePressed_(session.beginEscapeChecks()), parameters_(parameters),
        geometry_(geometry),
        line_(MakeDelayLine(int(geometry.delaySamples), parameters.mixtureFactor)) {}

  screen::RunOutcome run(const frame::VocHeader& header);

 private:
  bool showStatus();
  bool chunkLoop();
  bool finalPart();
  bool transfer(frame::ByteBuffer& buffer);
  void showCompleted();
  bool fail(const std::string& verb, const std::string& name);

  screen::ToolSession& s_;
  screen::EscapeCheck escapePressed_;
  DelayParameters parameters_;
  ChunkGeometry geometry_;
  DelayLine line_;
  std::int64_t sourceLength_ = 0;
  std::int64_t completedBytes_ = frame::kHeaderLength;
  screen::RunOutcome outcome_;
};

// A label written again with its value; on the entry rows the field's cells the text
// does not reach are blanked.
std::string padToField(std::int16_t column, std::string text) {
  if (column + int(text.size()) < kFieldEnd) text.resize(std::size_t(kFieldEnd - column), ' ');
  return text;
}

screen::RunOutcome DelayRun::run(const frame::VocHeader& header) {
  if (showStatus() && frame::WriteVocHeader(s_.files.target, header) && chunkLoop() &&
      finalPart() && frame::WriteTerminator(s_.files.target) &&
      frame::FileFlush(s_.files.target)) {
    return outcome_;
  }
  if (outcome_.failure.empty()) fail("write", s_.targetName);
  return outcome_;
}

bool DelayRun::showStatus() {
  sourceLength_ = frame::FileLength(s_.files.source);
  if (sourceLength_ < 0) return fail("read", s_.sourceName);
  s_.print(2, 8, padToField(2, "Delay Milliseconds: " + screen::NumberText(parameters_.delayMs)));
  s_.print(7, 9, padToField(7, "Delay Mixture: " +
                                   screen::NumberText(ShownMixture(parameters_.mixtureFactor))));
  s_.print(11, 10, "File Size: " + screen::NumberText(sourceLength_));
  showCompleted();
  return true;
}

void DelayRun::showCompleted() {
  s_.print(11, 11, "Completed: " + screen::NumberText(completedBytes_));
}

// Full chunks while a whole one remains; a short source gets one chunk of its whole blocks.
bool DelayRun::chunkLoop() {
  std::int64_t soundBytes = std::max<std::int64_t>(0, sourceLength_ - completedBytes_);
  std::int64_t length = soundBytes >= geometry_.chunkLength
                            ? geometry_.chunkLength
                            : soundBytes / geometry_.delaySamples * geometry_.delaySamples;
  frame::ByteBuffer chunk(std::size_t(length), 128);
  while (length > 0) {
    if (!transfer(chunk)) return false;
    if (outcome_.aborted) return true;
    completedBytes_ += length;
    showCompleted();
    length = sourceLength_ - completedBytes_ >= geometry_.chunkLength ? length : 0;
  }
  return true;
}

// Reads one chunk, mixes it and writes it, unless ESC stopped the mixing.
bool DelayRun::transfer(frame::ByteBuffer& chunk) {
  if (frame::FileRead(s_.files.source, chunk) != std::int32_t(chunk.size())) {
    return fail("read", s_.sourceName);
  }
  if (MixChunk(line_, std::span<std::uint8_t>(chunk), escapePressed_) == MixResult::kAborted) {
    outcome_.aborted = true;
    return true;
  }
  return frame::FileWrite(s_.files.target, chunk);
}

bool DelayRun::finalPart() {
  if (outcome_.aborted) return true;
  std::int64_t remainingBytes = std::max<std::int64_t>(0, sourceLength_ - completedBytes_);
  if (remainingBytes == 0) return true;
  frame::ByteBuffer part(std::size_t(remainingBytes), 128);
  if (frame::FileRead(s_.files.source, part) != std::int32_t(part.size())) {
    return fail("read", s_.sourceName);
  }
  MixFinalPart(line_, std::span<std::uint8_t>(part));
  return frame::FileWrite(s_.files.target, part);
}

bool DelayRun::fail(const std::string& verb, const std::string& name) {
  outcome_.failure = screen::FileFailure(verb, name);
  return false;
}

}  // namespace

ChunkGeometry ChunkGeometryFor(std::int32_t sampleRate, std::int32_t delayMs) {
  std::int64_t delaySamples =
      std::max<std::int64_t>(1, frame::RoundHalfEven(double(sampleRate) * delayMs / 1000.0));
  // A chunk holds at least one block whatever the rate.
  std::int64_t blocks =
      std::max<std::int64_t>(1, frame::RoundHalfEven(kSamplesPerChunk / double(delaySamples)));
  return {delaySamples, blocks, blocks * delaySamples};
}

screen::RunOutcome RunDelay(screen::ToolSession& session, const frame::VocHeader& header,
                            std::int32_t sampleRate, const DelayParameters& parameters) {
  return DelayRun(session, parameters, ChunkGeometryFor(sampleRate, parameters.delayMs)).run(header);
}

}  // namespace delay
