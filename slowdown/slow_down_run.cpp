// DAWDLE's run: reads the sound data in chunks of 10240 bytes straight into the streaming
// stretcher's room, shows the bytes read after every read (also after the last one, which
// finds nothing more), and feeds the chunks to the stretcher, whose output goes to the
// target. The stretcher makes the keyboard check before every cut; a run stopped inside a
// long segment cuts the target back to the segments written whole.
#include "slowdown/slow_down_run.h"

#include <span>

#include "frame/file_layer.h"
#include "frame/sound_stream.h"
#include "screen/number_text.h"
#include "slowdown/dawdle_layout.h"
#include "slowdown/streaming_stretcher.h"
#include "slowdown/target_sink.h"
#include "slowdown/time_stretch.h"

namespace slowdown {
namespace {

constexpr std::size_t kChunkSize = 10240;

using screen::ValuePlace;

class SlowDownRun {
 public:
  SlowDownRun(app::ToolSession& session, const frame::VocHeader& header, std::int32_t sampleRate)
      : s_(session),
        sampleRate_(sampleRate),
        sound_(session.files.source.get(), frame::FirstBlockLength(header)),
        sink_(session.files.target.handle()),
        stretcher_(NominalLength(sampleRate), sink_, session.beginEscapeChecks()) {}

  app::RunOutcome run(const frame::VocHeader& header);

 private:
  bool setUp(const frame::VocHeader& header);
  bool stretchSource();
  bool keepWholeSegments();
  bool fail(const std::string& verb, const std::string& name);

  app::ToolSession& s_;
  std::int32_t sampleRate_;
  frame::SoundStream sound_;
  TargetSink sink_;
  StreamingStretcher stretcher_;
  app::RunOutcome outcome_;
};

app::RunOutcome SlowDownRun::run(const frame::VocHeader& header) {
  if (setUp(header) && stretchSource() && keepWholeSegments() &&
      frame::WriteTerminator(s_.files.target.handle()) &&
      frame::FileFlush(s_.files.target.handle())) {
    return outcome_;
  }
  if (outcome_.failure.empty()) fail("write", s_.targetName);
  return outcome_;
}

// Status values and the header copy; false when the source's length cannot be learnt.
bool SlowDownRun::setUp(const frame::VocHeader& header) {
  s_.print(ValuePlace(kSampleRateLabel), screen::NumberText(sampleRate_));
  std::int64_t sourceLength = frame::FileLength(s_.files.source.get());
  if (sourceLength < 0) return fail("read", s_.sourceName);
  // A finished target holds more samples than the source.
  frame::FileExpectLength(s_.files.target.handle(), sourceLength);
  s_.print(ValuePlace(kFileLengthLabel), screen::NumberText(sourceLength));
  return frame::WriteVocHeader(s_.files.target.handle(), header);
}

// Reads and feeds chunks until the stretcher has finished or stopped; a chunk shorter than
// 10240 bytes ends the data. False on a file error.
bool SlowDownRun::stretchSource() {
  StretchState state = StretchState::kNeedsInput;
  while (state == StretchState::kNeedsInput) {
    std::int64_t delivered = sound_.read(stretcher_.room(kChunkSize));
    if (delivered < 0) return fail("read", s_.sourceName);
    s_.print(ValuePlace(kBytesReadLabel), screen::NumberText(sound_.fileBytesConsumed()));
    // Sound without a rising crossing gives one check a chunk, so polls that the keyboard
    // would skip can lie far apart: each chunk lets it look.
    s_.machine.keyboard.askAtNextPoll();
    state = stretcher_.feedRoom(std::size_t(delivered));
    if (state == StretchState::kNeedsInput && std::size_t(delivered) < kChunkSize) {
      state = stretcher_.finish();
    }
  }
  outcome_.aborted = state == StretchState::kStopped;
  return state != StretchState::kFailed;
}

// After a stop: the target keeps only the segments written whole.
bool SlowDownRun::keepWholeSegments() {
  return !outcome_.aborted || sink_.cutBackTo(stretcher_.completedOutput());
}

bool SlowDownRun::fail(const std::string& verb, const std::string& name) {
  outcome_.failure = app::FileFailure(verb, name);
  return false;
}

}  // namespace

app::RunOutcome RunSlowDown(app::ToolSession& session, const frame::VocHeader& header,
                            std::int32_t sampleRate) {
  return SlowDownRun(session, header, sampleRate).run(header);
}

}  // namespace slowdown
