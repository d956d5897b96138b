// The streaming stretcher against the reference chunk loop (reference_chunk_loop.h): the same
// output for every source, however the sound data is sliced into the pieces fed, and the
// same segments kept when a stop comes at any keyboard check.
#include "slowdown/streaming_stretcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "samples/sound_data.h"
#include "slowdown/tests/reference_chunk_loop.h"
#include "slowdown/time_stretch.h"
#include "tests/support/tool_fixture.h"

namespace slowdown {
namespace {

using testing::Bytes;
using testing::ReferenceChunkLoopOutput;
using testing::StopAtCheck;

constexpr std::size_t kChunk = 10240;

// The output kept in memory; a repeat copies from it, as the run reads back its target.
class MemorySink : public StretchSink {
 public:
  bool write(std::span<const std::uint8_t> more) override {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return true;
  }
  bool repeat(std::int64_t from, std::int64_t count) override {
    EXPECT_GE(from, 0);
    EXPECT_LE(from + count, std::int64_t(bytes.size()));
    for (std::int64_t i = 0; i < count; ++i) bytes.push_back(bytes[std::size_t(from + i)]);
    ++repeats;
    return true;
  }
  Bytes bytes;
  int repeats = 0;
};

// How the sound data is cut into the pieces fed: a fixed size, or random sizes up to it.
struct Slicing {
  std::size_t size;
  bool random;
};

const Slicing kSlicings[] = {{1 << 30, false}, {kChunk, false}, {kChunk + 1, false},
                             {37, true},       {3000, true},    {25000, true}};

// Feeds the sound in pieces and finishes; gives the segments written whole (after a stop,
// the sink may hold the beginning of a long segment beyond them).
Bytes Stretch(const Bytes& sound, std::int64_t nominal, Slicing slicing,
              const std::function<bool()>& stop, unsigned seed = 1) {
  MemorySink sink;
  StreamingStretcher stretcher(nominal, sink, stop);
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> pieceSize(1, slicing.size);
  std::span<const std::uint8_t> rest(sound);
  StretchState state = StretchState::kNeedsInput;
  while (!rest.empty() && state == StretchState::kNeedsInput) {
    std::size_t size = std::min(rest.size(), slicing.random ? pieceSize(random) : slicing.size);
    state = stretcher.feed(rest.first(size));
    rest = rest.subspan(size);
  }
  if (state == StretchState::kNeedsInput) state = stretcher.finish();
  EXPECT_NE(state, StretchState::kNeedsInput);
  EXPECT_GE(std::int64_t(sink.bytes.size()), stretcher.completedOutput());
  sink.bytes.resize(std::size_t(stretcher.completedOutput()));
  return sink.bytes;
}

Bytes Repeated(std::size_t count, std::uint8_t value) { return Bytes(count, value); }

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// Stretches below the mid level (silence at 127, or quiet noise) of every length up to
// `longestQuiet`, each followed by a short burst of random samples.
Bytes Patchy(unsigned seed, std::size_t length, std::size_t longestQuiet = 3 * kChunk) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> quietLength(1, longestQuiet), burstLength(1, 400);
  std::uniform_int_distribution<int> quiet(0, 127), any(0, 255);
  Bytes sound;
  while (sound.size() < length) {
    bool silence = random() % 2;
    for (std::size_t i = quietLength(random); i > 0; --i) {
      sound.push_back(std::uint8_t(silence ? 127 : quiet(random)));
    }
    for (std::size_t i = burstLength(random); i > 0; --i)
      sound.push_back(std::uint8_t(any(random)));
  }
  sound.resize(length);
  return sound;
}

// Single loud samples with silence between them, 99 to 194 samples apart: segments a little
// longer than the cross-fade, some of them across a chunk's end.
Bytes Spikes(unsigned seed, std::size_t length) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> gap(98, 193);
  Bytes sound;
  while (sound.size() < length) {
    sound.push_back(200);
    sound.insert(sound.end(), gap(random), 127);
  }
  sound.resize(length);
  return sound;
}

Bytes RandomBytes(unsigned seed, std::size_t length) {
  std::mt19937 random(seed);
  Bytes bytes(length);
  for (auto& byte : bytes) byte = std::uint8_t(random());
  return bytes;
}

// A fade from 127 down to 0 and back, never reaching the mid level.
Bytes SlowFade(std::size_t length) {
  Bytes fade(length);
  for (std::size_t i = 0; i < length; ++i) fade[i] = std::uint8_t(127 - (i * 254 / length) % 128);
  return fade;
}

struct Source {
  std::string name;
  Bytes sound;
};

std::vector<Source> Sources() {
  Bytes speech = samples::ReadSoundData(VOC_SAMPLES_DIR "/SPEECH.VOC");
  Bytes highEnd = tool_test::Wave(5000);
  highEnd.back() = 200;
  return {
      {"speech", speech},
      {"random bytes", RandomBytes(3, 45000)},
      {"silence over many chunks",
       Joined({tool_test::Wave(3000), Repeated(100000, 127), tool_test::Wave(3000), {0}})},
      {"silence from the start", Joined({Repeated(25000, 127), tool_test::Wave(2000)})},
      {"silence up to the end", Joined({tool_test::Wave(2000), Repeated(50000, 127)})},
      {"silence only", Repeated(30000, 127)},
      {"a slow fade", Joined({tool_test::Wave(500), SlowFade(40000), tool_test::Wave(500)})},
      {"a loud plateau", Joined({tool_test::Wave(500), Repeated(30000, 200), {0}})},
      {"patchy silence", Patchy(5, 120000)},
      {"spikes", Spikes(4, 200000)},
      {"patchy silence ending loud", Patchy(6, 80000)},
      {"one chunk", Joined({tool_test::Wave(kChunk - 1), {0}})},
      {"two chunks", Joined({tool_test::Wave(2 * kChunk - 1), {0}})},
      {"two chunks of silence", Joined({Repeated(2 * kChunk - 1, 127), {0}})},
      {"one chunk and a byte", tool_test::Wave(kChunk + 1)},
      {"last byte above 128", highEnd},
      {"nothing", {}},
      {"one zero", {0}},
      {"one high sample", {200}},
      {"two samples", {200, 3}},
      {"three samples", {127, 200, 5}},
  };
}

const std::int64_t kNominals[] = {109, 311, 903, 40};

std::function<bool()> Never() {
  return [] { return false; };
}

TEST(StreamingStretcher, AnySlicingOfTheSoundGivesTheReferenceLoopsOutput) {
  for (const Source& source : Sources()) {
    for (std::int64_t nominal : kNominals) {
      Bytes expected = ReferenceChunkLoopOutput(source.sound, nominal, Never());
      for (const Slicing& slicing : kSlicings) {
        EXPECT_EQ(Stretch(source.sound, nominal, slicing, Never(), unsigned(nominal)), expected)
            << source.name << ", nominal " << nominal << ", pieces of " << slicing.size
            << (slicing.random ? " at most" : "");
      }
    }
  }
}

TEST(StreamingStretcher, PiecesOfOneByteGiveTheReferenceLoopsOutput) {
  for (const Bytes& sound :
       {Patchy(7, 40000), Joined({tool_test::Wave(kChunk), Repeated(kChunk, 127)})}) {
    EXPECT_EQ(Stretch(sound, 311, {1, false}, Never()),
              ReferenceChunkLoopOutput(sound, 311, Never()));
  }
}

TEST(StreamingStretcher, ManyRandomSourcesWithLongSilencesGiveTheReferenceLoopsOutput) {
  std::mt19937 random(11);
  std::uniform_int_distribution<std::size_t> length(0, 100000), piece(1, 20000);
  std::uniform_int_distribution<std::int64_t> nominal(109, 903);
  for (unsigned round = 0; round < 40; ++round) {
    Bytes sound = Patchy(100 + round, length(random));
    std::int64_t probe = nominal(random);
    EXPECT_EQ(Stretch(sound, probe, {piece(random), true}, Never(), round),
              ReferenceChunkLoopOutput(sound, probe, Never()))
        << "round " << round;
  }
}

// The reference loop checks the keyboard before every cut, a run-off included; a stop keeps
// the segments written before it. Every check of a whole run is tried.
TEST(StreamingStretcher, AStopAtAnyCheckKeepsTheSegmentsTheReferenceLoopKeeps) {
  Bytes speech = samples::ReadSoundData(VOC_SAMPLES_DIR "/SPEECH.VOC");
  speech.resize(24000);
  for (const Bytes& sound : {speech, Patchy(8, 150000), Patchy(9, 100000, 2000),
                             Joined({tool_test::Wave(3000), Repeated(60000, 127)})}) {
    StopAtCheck reference, streamed;
    Bytes whole = ReferenceChunkLoopOutput(sound, 311, reference.check());
    ASSERT_EQ(Stretch(sound, 311, {4000, true}, streamed.check()), whole);
    ASSERT_EQ(streamed.calls, reference.calls);
    for (std::int64_t k = 1; k <= reference.calls; ++k) {
      StopAtCheck oracleStop{k}, stop{k};
      Bytes kept = Stretch(sound, 311, {4000, true}, stop.check(), unsigned(k));
      EXPECT_EQ(kept, ReferenceChunkLoopOutput(sound, 311, oracleStop.check()))
          << "stop at check " << k;
      EXPECT_EQ(stop.calls, k);
    }
  }
}

TEST(StreamingStretcher, ALongSegmentGoesOutWhileItIsReadAndIsRepeatedFromTheOutput) {
  Bytes sound = Joined({tool_test::Wave(2000), Repeated(100 * kChunk, 127), tool_test::Wave(2000)});
  MemorySink sink;
  StreamingStretcher stretcher(311, sink, Never());
  std::span<const std::uint8_t> rest(sound);
  for (int chunk = 0; chunk < 50; ++chunk, rest = rest.subspan(kChunk)) {
    ASSERT_EQ(stretcher.feed(rest.first(kChunk)), StretchState::kNeedsInput);
  }
  // Half the silence read: its first copy is out, up to about a chunk.
  EXPECT_GT(sink.bytes.size(), 48 * kChunk);
  ASSERT_EQ(stretcher.feed(rest), StretchState::kNeedsInput);
  ASSERT_EQ(stretcher.finish(), StretchState::kFinished);
  EXPECT_EQ(sink.repeats, 1);
  EXPECT_EQ(sink.bytes, ReferenceChunkLoopOutput(sound, 311, Never()));
}

TEST(StreamingStretcher, AStopInsideALongSegmentLeavesItsFirstPartBeyondTheCompletedOutput) {
  Bytes sound = Joined({tool_test::Wave(5000), Repeated(20 * kChunk, 127), {0}});
  MemorySink sink;
  StopAtCheck stop{0};
  StreamingStretcher stretcher(311, sink, stop.check());
  std::span<const std::uint8_t> rest(sound);
  for (int chunk = 0; chunk < 10; ++chunk, rest = rest.subspan(kChunk))
    stretcher.feed(rest.first(kChunk));
  stop.stopAt = stop.calls + 1;
  EXPECT_EQ(stretcher.feed(rest.first(kChunk)), StretchState::kStopped);
  EXPECT_EQ(stretcher.finish(), StretchState::kStopped);
  EXPECT_EQ(stop.calls, stop.stopAt);  // nothing is checked or cut after the stop
  StopAtCheck oracleStop{stop.stopAt};
  Bytes kept = ReferenceChunkLoopOutput(sound, 311, oracleStop.check());
  ASSERT_EQ(stretcher.completedOutput(), std::int64_t(kept.size()));
  EXPECT_GT(sink.bytes.size(), kept.size() + 8 * kChunk);
  EXPECT_EQ(Bytes(sink.bytes.begin(), sink.bytes.begin() + std::ptrdiff_t(kept.size())), kept);
}

// A sink that takes `room` bytes and then fails.
class FullSink : public MemorySink {
 public:
  explicit FullSink(std::size_t room) : room_(room) {}
  bool write(std::span<const std::uint8_t> more) override {
    return bytes.size() + more.size() <= room_ && MemorySink::write(more);
  }
  bool repeat(std::int64_t from, std::int64_t count) override {
    return bytes.size() + std::size_t(count) <= room_ && MemorySink::repeat(from, count);
  }

 private:
  std::size_t room_;
};

TEST(StreamingStretcher, ASinkThatFailsEndsTheStretchAtThatSegment) {
  // Short segments, the start of a long one, and a long one's repeat.
  for (std::size_t room : {std::size_t(1000), std::size_t(20000), std::size_t(2 * 40000)}) {
    Bytes sound = Joined({tool_test::Wave(8000), Repeated(40000, 127), tool_test::Wave(8000)});
    FullSink sink(room);
    StopAtCheck stop;
    StreamingStretcher stretcher(311, sink, stop.check());
    StretchState state = stretcher.feed(sound);
    EXPECT_EQ(state, StretchState::kFailed) << room;
    std::int64_t checks = stop.calls;
    EXPECT_EQ(stretcher.finish(), StretchState::kFailed) << room;
    EXPECT_EQ(stop.calls, checks) << room;
  }
}

}  // namespace
}  // namespace slowdown
