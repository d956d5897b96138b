// Chunk and final-part processing on small crafted data: where the stop check is called
// and what an abort leaves (also on every lookup path, for blocks shorter and longer than
// the groups the calls are made in), the run's unmixed first block, the carry of the last
// block into the next chunk, and final parts shorter than, equal to and longer than one
// delay.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "delay/delay_line.h"
#include "delay/tests/paths_running_here.h"

namespace delay {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A stop check that counts its calls and reports a stop at call number `stopAt` (never at 0).
struct CountingStop {
  int stopAt = 0;
  int calls = 0;
  bool operator()() { return ++calls == stopAt; }
};

// The same check, but it also tells how many of its next calls will certainly report no
// stop (up to `window` of them, as a keyboard that looks at its input only now and then),
// so that the mixing may take them as made without calling.
struct QuietStop : CountingStop {
  int window = 1;
  std::size_t quietCalls() const {
    int left = stopAt == 0 ? window : std::min(window, stopAt - calls - 1);
    return std::size_t(std::max(left, 0));
  }
  void skipCalls(std::size_t skipped) { calls += int(skipped); }
};

// Delay 3, mixture 1.0: a mixed sample is (x + p) x 0.6f, every value here lands clear of .5.
class MixChunkStops : public testing::Test {
 protected:
  DelayLine line_ = MakeDelayLine(3, 1.0f);
  Bytes chunk_{10, 20, 30, 40, 50, 60, 70, 80, 100};
};

struct StopCase {
  int stopAt;
  MixResult result;
  int calls;
  Bytes chunk;
};

TEST_F(MixChunkStops, StopCheckComesAfterEverySampleAndBlockAndAbortsAtOnce) {
  const StopCase cases[] = {
      {0, MixResult::kFinished, 9, {10, 20, 30, 30, 42, 54, 66, 78, 96}},
      {1, MixResult::kAborted, 1, {10, 20, 30, 40, 50, 60, 66, 80, 100}},  // the last block first
      {2, MixResult::kAborted, 2, {10, 20, 30, 40, 50, 60, 66, 78, 100}},
      {4, MixResult::kAborted, 4, {10, 20, 30, 40, 50, 60, 66, 78, 96}},  // end of the last block
      {5, MixResult::kAborted, 5, {10, 20, 30, 30, 50, 60, 66, 78, 96}},
      {7, MixResult::kAborted, 7, {10, 20, 30, 30, 42, 54, 66, 78, 96}},  // last sample of block 2
      {9, MixResult::kAborted, 9, {10, 20, 30, 30, 42, 54, 66, 78, 96}},  // unmixed first block
  };
  for (const StopCase& c : cases) {
    DelayLine line = MakeDelayLine(3, 1.0f);
    Bytes chunk = chunk_;
    CountingStop stop{c.stopAt};
    EXPECT_EQ(MixChunk(line, chunk, stop), c.result) << "stop at " << c.stopAt;
    EXPECT_EQ(stop.calls, c.calls) << "stop at " << c.stopAt;
    EXPECT_EQ(chunk, c.chunk) << "stop at " << c.stopAt;
    // Calls taken as made count as calls and end in the same place.
    for (int window : {1, 2, 5}) {
      DelayLine quietLine = MakeDelayLine(3, 1.0f);
      Bytes quietChunk = chunk_;
      QuietStop quiet{{c.stopAt}, window};
      EXPECT_EQ(MixChunk(quietLine, quietChunk, quiet), c.result) << c.stopAt << " " << window;
      EXPECT_EQ(quiet.calls, c.calls) << "stop at " << c.stopAt << ", window " << window;
      EXPECT_EQ(quietChunk, c.chunk) << "stop at " << c.stopAt << ", window " << window;
    }
  }
}

// A chunk of `blocks` blocks of `d` samples, all mixed (a one-block chunk came before), on
// one path with mixture `m`; `stopAt` numbers the stop check's calls from 1.
class StopsOnEveryPath : public testing::Test {
 protected:
  void start(std::size_t d, std::size_t blocks, MixPath path, float m) {
    d_ = d;
    std::mt19937 random(unsigned(d * 31 + blocks));
    std::uniform_int_distribution<int> byte(0, 255);
    Bytes leadIn(d);
    for (auto& b : leadIn) b = std::uint8_t(byte(random));
    source_.assign(d * blocks, 0);
    for (auto& b : source_) b = std::uint8_t(byte(random));
    line_ = MakeDelayLine(int(d), m);
    line_.path = path;
    MixChunk(line_, leadIn, [] { return false; });
    unstopped_ = mixed(CountingStop{});
  }

  template <class Stop>
  Bytes mixed(Stop stop) {
    DelayLine line = line_;
    Bytes chunk = source_;
    result_ = MixChunk(line, chunk, stop);
    calls_ = stop.calls;
    return chunk;
  }

  // The blocks go last first: the unstopped run's samples in the blocks after the one where
  // call `stopAt` comes, and in that one up to the sample whose call it is; the source
  // elsewhere.
  Bytes expectedAt(int stopAt) const {
    const std::size_t call = std::size_t(stopAt - 1), blocks = source_.size() / d_;
    const std::size_t start = (blocks - 1 - call / (d_ + 1)) * d_;
    const std::size_t mixedInBlock = std::min(call % (d_ + 1) + 1, d_);
    Bytes expected = source_;
    std::copy(unstopped_.begin() + std::ptrdiff_t(start + d_), unstopped_.end(),
              expected.begin() + std::ptrdiff_t(start + d_));
    std::copy_n(unstopped_.begin() + std::ptrdiff_t(start), mixedInBlock,
                expected.begin() + std::ptrdiff_t(start));
    return expected;
  }

  // Every stop place: the samples whose calls came before, whether or not a check takes
  // calls as made; without a stop, every sample and call.
  void expectStopsWhereChecked() {
    const int total = int(source_.size() + source_.size() / d_);
    for (int stopAt : {1, 2, int(d_), int(d_) + 1, int(d_) + 2, 15, 16, 17, 31, 32, 33, 63, 64, 65,
                       66, 129, total}) {
      if (stopAt > total) continue;
      SCOPED_TRACE("stop at " + std::to_string(stopAt));
      EXPECT_EQ(mixed(CountingStop{stopAt}), expectedAt(stopAt));
      EXPECT_EQ(result_, MixResult::kAborted);
      EXPECT_EQ(calls_, stopAt);
      for (int window : {1, 40, 1000}) {
        EXPECT_EQ(mixed(QuietStop{{stopAt}, window}), expectedAt(stopAt)) << window;
        EXPECT_EQ(calls_, stopAt) << window;
      }
    }
    EXPECT_EQ(mixed(QuietStop{{0}, 40}), unstopped_);
    EXPECT_EQ(calls_, total);
  }

  std::size_t d_ = 0;
  DelayLine line_ = MakeDelayLine(1, 0.0f);
  Bytes source_, unstopped_;
  MixResult result_ = MixResult::kFinished;
  int calls_ = 0;
};

// Mixtures worked out in single precision with exact sums, with a check for lanes near a
// tie, and taken from the table alone on the AVX-512 path; stops at and around the ends of
// blocks and of the groups the calls are made in.
TEST_F(StopsOnEveryPath, StopMixesExactlyTheSamplesCheckedBefore) {
  const std::pair<std::size_t, std::size_t> geometries[] = {
      {1, 3}, {7, 2}, {64, 2}, {65, 3}, {150, 2}};
  for (const MixPathEntry& path : PathsRunningHere()) {
    for (auto [d, blocks] : geometries) {
      for (float m : {0.7f, 0.5f, 1e-30f}) {
        SCOPED_TRACE(std::string(path.name) + " D " + std::to_string(d) + " m " +
                     std::to_string(m));
        start(d, blocks, path.path, m);
        expectStopsWhereChecked();
      }
    }
  }
}

TEST_F(MixChunkStops, NextChunkMixesItsFirstBlockWithTheLastBlockBefore) {
  CountingStop stop;
  ASSERT_EQ(MixChunk(line_, chunk_, stop), MixResult::kFinished);
  Bytes next{100, 100, 100};
  EXPECT_EQ(MixChunk(line_, next, stop), MixResult::kFinished);
  EXPECT_EQ(next, (Bytes{102, 108, 120}));  // partners 70, 80, 100 as read, not as mixed
  EXPECT_EQ(stop.calls, 9 + 4);
}

TEST_F(MixChunkStops, EmptyChunkChangesNothingAndChecksNothing) {
  CountingStop stop;
  Bytes empty;
  EXPECT_EQ(MixChunk(line_, empty, stop), MixResult::kFinished);
  EXPECT_EQ(stop.calls, 0);
  EXPECT_TRUE(line_.firstBlock);
}

// Mixture 0: a mixed sample is x x 0.6f, clamped; the first block keeps 0 and 255.
TEST(MixChunkFirstBlock, StaysUnchangedWhileLaterEqualSamplesAreScaledAndClamped) {
  DelayLine line = MakeDelayLine(3, 0.0f);
  Bytes chunk{0, 255, 1, 0, 255, 1};
  MixChunk(line, chunk, [] { return false; });
  EXPECT_EQ(chunk, (Bytes{0, 255, 1, 2, 153, 1}));
}

// Delay 4, mixture 1.0, previous block 10, 20, 30, 40: a final-part sample of 100 becomes
// (100 + p) / 2.
class FinalPart : public testing::Test {
 protected:
  void SetUp() override {
    Bytes chunk{0, 0, 0, 0, 10, 20, 30, 40};
    MixChunk(line_, chunk, [] { return false; });
  }
  DelayLine line_ = MakeDelayLine(4, 1.0f);
};

TEST_F(FinalPart, MixesOnlyItsFirstDelayOfSamples) {
  const std::pair<std::size_t, Bytes> cases[] = {
      {0, {}},
      {2, {55, 60}},
      {4, {55, 60, 65, 70}},
      {6, {55, 60, 65, 70, 100, 100}},
  };
  for (const auto& [length, expected] : cases) {
    DelayLine line = line_;
    Bytes part(length, 100);
    MixFinalPart(line, part);
    EXPECT_EQ(part, expected) << length;
  }
}

TEST(FinalPartWithoutBlockBefore, StaysUnchanged) {
  DelayLine line = MakeDelayLine(4, 1.0f);
  Bytes part{0, 100, 255};
  MixFinalPart(line, part);
  EXPECT_EQ(part, (Bytes{0, 100, 255}));
}

}  // namespace
}  // namespace delay
