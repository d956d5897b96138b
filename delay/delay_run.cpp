// The chunk loop of REPRISE. Full chunks hold whole delay blocks, so the delay line needs
// one block of history. The sound is read a chunk at a time while the source's sound
// stream fills whole chunks; what the last read delivers is the rest. A source shorter
// than one chunk is taken as one chunk of the whole blocks it holds (none when it is
// shorter than one delay), and the rest is the final part: nothing is padded and the
// target holds exactly as many samples as the source's sound stream. A chunk is read
// straight into the target's write buffer and mixed there, where the buffer has room for
// it inside one block; elsewhere (about one chunk in 25, and where a block's header falls) it
// is read into a chunk buffer of the run's own and written from there: the bytes are the
// same.
#include "delay/delay_run.h"

#include <algorithm>
#include <span>

#include "delay/delay_line.h"
#include "delay/reprise_layout.h"
#include "frame/file_layer.h"
#include "frame/round_half_even.h"
#include "frame/sound_stream.h"
#include "frame/sound_writer.h"
#include "screen/number_text.h"

namespace delay {
namespace {

using screen::ValuePlace;

constexpr double kSamplesPerChunk = 20000.0;

class DelayRun {
 public:
  DelayRun(app::ToolSession& session, const frame::VocHeader& header,
           const DelayParameters& parameters, const ChunkGeometry& geometry)
      : s_(session),
        escapePressed_(session.beginEscapeChecks()),
        parameters_(parameters),
        geometry_(geometry),
        line_(MakeDelayLine(int(geometry.delaySamples), parameters.mixtureFactor)),
        sound_(session.files.source.get(), frame::FirstBlockLength(header)),
        output_(session.files.target.handle()) {}

  app::RunOutcome run(const frame::VocHeader& header);

 private:
  bool showStatus();
  bool chunkLoop();
  std::int64_t readChunk(std::span<std::uint8_t>& chunk, frame::ByteBuffer& own);
  bool finalPart(std::span<std::uint8_t> part);
  bool transfer(std::span<std::uint8_t> chunk, bool inBuffer);
  void showCompleted();
  bool fail(const std::string& verb, const std::string& name);

  app::ToolSession& s_;
  app::EscapeCheck escapePressed_;
  DelayParameters parameters_;
  ChunkGeometry geometry_;
  DelayLine line_;
  frame::SoundStream sound_;
  frame::SoundWriter output_;
  std::int64_t completedBytes_ = frame::kHeaderLength;
  app::RunOutcome outcome_;
};

// A value in an entry field's place, with the field's cells it does not reach blanked.
std::string FillingEntryField(std::string text) {
  if (text.size() < kEntryCells) text.resize(kEntryCells, ' ');
  return text;
}

app::RunOutcome DelayRun::run(const frame::VocHeader& header) {
  const frame::FileHandle target = s_.files.target.handle();
  if (showStatus() && frame::WriteVocHeader(target, header) && chunkLoop() &&
      frame::WriteTerminator(target) && frame::FileFlush(target)) {
    return outcome_;
  }
  if (outcome_.failure.empty()) fail("write", s_.targetName);
  return outcome_;
}

bool DelayRun::showStatus() {
  std::int64_t sourceLength = frame::FileLength(s_.files.source.get());
  if (sourceLength < 0) return fail("read", s_.sourceName);
  // A finished target holds as many samples as the source.
  frame::FileExpectLength(s_.files.target.handle(), sourceLength);
  s_.print(ValuePlace(kDelayLabel), FillingEntryField(screen::NumberText(parameters_.delayMs)));
  s_.print(ValuePlace(kMixtureLabel),
           FillingEntryField(screen::NumberText(ShownMixture(parameters_.mixtureFactor))));
  s_.print(ValuePlace(kFileSizeLabel), screen::NumberText(sourceLength));
  showCompleted();
  return true;
}

void DelayRun::showCompleted() {
  s_.print(ValuePlace(kCompletedLabel), screen::NumberText(completedBytes_));
}

// Full chunks while the sound fills them; a short source gets one chunk of its whole
// blocks; the rest is the final part.
bool DelayRun::chunkLoop() {
  frame::ByteBuffer own(std::size_t(geometry_.chunkLength));
  std::span<std::uint8_t> chunk;
  bool fullChunks = false;
  std::int64_t delivered = 0;
  while ((delivered = readChunk(chunk, own)) == geometry_.chunkLength) {
    if (!transfer(chunk, chunk.data() != own.data())) return false;
    if (outcome_.aborted) return true;
    fullChunks = true;
  }
  if (delivered < 0) return fail("read", s_.sourceName);
  std::span<std::uint8_t> rest(own.data(), std::size_t(delivered));
  if (!fullChunks) {
    std::size_t blocks = std::size_t(delivered / geometry_.delaySamples * geometry_.delaySamples);
    if (blocks > 0 && !transfer(rest.first(blocks), false)) return false;
    if (outcome_.aborted) return true;
    rest = rest.subspan(blocks);
  }
  return finalPart(rest);
}

// Reads the next chunk into the target's buffer where it has room, else into `own`; gives
// what the sound stream delivered. A chunk that is not whole is moved into `own`, and the
// room given back: it is mixed and written as the rest.
std::int64_t DelayRun::readChunk(std::span<std::uint8_t>& chunk, frame::ByteBuffer& own) {
  chunk = output_.room(own.size());
  if (chunk.empty()) chunk = own;
  const std::int64_t delivered = sound_.read(chunk);
  if (delivered == geometry_.chunkLength || chunk.data() == own.data()) return delivered;
  if (delivered > 0) std::copy_n(chunk.begin(), delivered, own.begin());
  output_.dropRoom();
  return delivered;
}

// Mixes one chunk and writes it (keeps it, when it lies in the target's buffer), unless ESC
// stopped the mixing: then a chunk in the buffer is given back.
bool DelayRun::transfer(std::span<std::uint8_t> chunk, bool inBuffer) {
  if (MixChunk(line_, chunk, escapePressed_) == MixResult::kAborted) {
    if (inBuffer) output_.dropRoom();
    outcome_.aborted = true;
    return true;
  }
  if (!(inBuffer ? output_.keepRoom() : output_.write(chunk))) return false;
  completedBytes_ += std::int64_t(chunk.size());
  showCompleted();
  return true;
}

bool DelayRun::finalPart(std::span<std::uint8_t> part) {
  if (part.empty()) return true;
  MixFinalPart(line_, part);
  return output_.write(part);
}

bool DelayRun::fail(const std::string& verb, const std::string& name) {
  outcome_.failure = app::FileFailure(verb, name);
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

app::RunOutcome RunDelay(app::ToolSession& session, const frame::VocHeader& header,
                         std::int32_t sampleRate, const DelayParameters& parameters) {
  return DelayRun(session, header, parameters, ChunkGeometryFor(sampleRate, parameters.delayMs))
      .run(header);
}

}  // namespace delay
