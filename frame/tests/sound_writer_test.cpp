// The one-pass writer of a target's sound data and the length patch after it: whatever the
// pieces written, wherever the data is cut back and however it continues, the target is the
// one the plain model lays out (tests/support/long_target_model.h), across one and two 16 MB
// block boundaries; samples read back across a block header are the ones written.
#include "frame/sound_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "frame/block_layout.h"
#include "frame/target_file.h"
#include "frame/write_buffer.h"
#include "tests/support/long_target_model.h"
#include "tests/support/tool_fixture.h"

namespace frame {
namespace {

using tool_test::Bytes;

constexpr std::int64_t kFirst = kFirstBlockSamples;
constexpr std::int64_t kBlock = kMaxBlockLength;

// Samples that differ from their neighbours, so that a misplaced byte shows.
Bytes Samples(std::int64_t count, unsigned seed) {
  Bytes samples(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = std::uint8_t(((i + seed) * 2654435761u) >> 13);
  }
  return samples;
}

TEST(BlockLayout, SamplesAndFileOffsetsCorrespondAtEveryBoundary) {
  for (std::int64_t samples :
       {std::int64_t(0), std::int64_t(1), kFirst - 1, kFirst, kFirst + 1, kFirst + kBlock - 1,
        kFirst + kBlock, kFirst + kBlock + 1, kFirst + 5 * kBlock + 17}) {
    const std::int64_t soundData = EndOfSamples(samples) - kHeaderLength;
    EXPECT_EQ(SamplesInSoundData(soundData), samples) << samples;
    if (samples > 0) {
      EXPECT_EQ(OffsetOfSample(samples - 1), EndOfSamples(samples) - 1) << samples;
    }
  }
  EXPECT_EQ(OffsetOfSample(kFirst), kHeaderLength + kFirst + kBlockHeaderLength);
  EXPECT_EQ(OffsetOfBlockHeader(2), kHeaderLength + kFirst + kBlock + kBlockHeaderLength);
  // A header with no sample behind it is no layout of any number of samples.
  for (std::int64_t headerOnly = 1; headerOnly <= kBlockHeaderLength; ++headerOnly) {
    EXPECT_EQ(SamplesInSoundData(kFirst + headerOnly), -1) << headerOnly;
    EXPECT_EQ(SamplesInSoundData(kFirst + kBlock + kBlockHeaderLength + headerOnly), -1);
  }
}

class SoundWriting : public tool_test::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    tool_test::WriteFile("SONG.VOC", header);
  }
  // A new target in place of the last one, its header record written.
  void startTarget() {
    target = PrepareTarget("song.voc", "OUT.VOC");
    ASSERT_TRUE(target);
    ASSERT_TRUE(FileWrite(target.handle(), header));
  }
  // Writes the samples in pieces of random sizes up to `largest`.
  void writeInPieces(SoundWriter& writer, const Bytes& samples, std::size_t largest,
                     unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> size(1, largest);
    for (std::size_t done = 0; done < samples.size();) {
      std::size_t piece = std::min(size(random), samples.size() - done);
      ASSERT_TRUE(writer.write(std::span(samples).subspan(done, piece)));
      done += piece;
    }
  }
  // Writes the samples in pieces of random sizes up to `largest`, filling them in the target's
  // buffer where the writer gives room, and every third such room first dropped and filled
  // again, as REPRISE does when a chunk is stopped or comes short. The last 64 samples before
  // a block boundary go in pieces of at most 30. Before the first boundary, and every other
  // one after it, they stop at the boundary, so that the next piece starts where a block's
  // header must go; before the others one crosses it, starting after the buffer's own piece
  // has ended (a few bytes before each boundary), so that it fits in the buffer.
  void fillInPieces(SoundWriter& writer, const Bytes& samples, std::size_t largest, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> size(1, largest), nearSize(1, 30);
    int rooms = 0;
    for (std::size_t done = 0; done < samples.size();) {
      const std::int64_t at = std::int64_t(done);
      const std::int64_t boundary = at < kFirst ? kFirst : at + kBlock - (at - kFirst) % kBlock;
      const std::size_t toBoundary = std::size_t(boundary - at);
      const bool stopsAtBoundary = at < kFirst || (at - kFirst) / kBlock % 2 == 1;
      const std::size_t wanted = toBoundary > 64   ? std::min(size(random), toBoundary - 64)
                                 : stopsAtBoundary ? std::min(nearSize(random), toBoundary)
                                                   : nearSize(random);
      const std::size_t piece = std::min(wanted, samples.size() - done);
      const std::span<const std::uint8_t> next = std::span(samples).subspan(done, piece);
      std::span<std::uint8_t> room = writer.room(piece);
      if (room.empty()) {
        ASSERT_TRUE(writer.write(next));
      } else if (++rooms % 3 == 0) {
        std::ranges::fill(room, 0xEE);
        writer.dropRoom();
        continue;
      } else {
        std::ranges::copy(next, room.begin());
        ASSERT_TRUE(writer.keepRoom());
      }
      done += piece;
    }
  }
  // The terminator and the patch, as the tools end a kept target; gives the file.
  Bytes finish() {
    EXPECT_TRUE(FileWrite(target.handle(), ByteBuffer{0}));
    EXPECT_TRUE(PatchBlockLength(target.handle()));
    EXPECT_TRUE(target.keep());
    return tool_test::ReadFile("OUT.VOC");
  }

  const Bytes header = tool_test::VocHeaderBytes(166, 0, 0xABCDEF);
  TargetFile target;
};

TEST_F(SoundWriting, ATargetAcrossOneOrTwoBlockBoundariesIsTheModelsLayout) {
  for (std::int64_t count : {kFirst - 1, kFirst, kFirst + 1, kFirst + kBlock, kFirst + kBlock + 1,
                             kFirst + 2 * kBlock + 3}) {
    startTarget();
    const Bytes samples = Samples(count, unsigned(count));
    SoundWriter writer(target.handle());
    writeInPieces(writer, samples, 1 << 20, 1);
    EXPECT_EQ(writer.samples(), count);
    EXPECT_TRUE(finish() == tool_test::LongTargetModel(header, samples)) << count;
  }
}

// Rooms are refused where a block's header must go first, or would fall inside them.
TEST_F(SoundWriting, SamplesFilledInPlaceAcrossBlockBoundariesAreTheModelsLayout) {
  for (std::int64_t count : {kFirst + 1, kFirst + kBlock, kFirst + 2 * kBlock + 3}) {
    startTarget();
    const Bytes samples = Samples(count, unsigned(count) + 1);
    SoundWriter writer(target.handle());
    fillInPieces(writer, samples, 40000, 4);
    EXPECT_EQ(writer.samples(), count);
    EXPECT_TRUE(finish() == tool_test::LongTargetModel(header, samples)) << count;
  }
}

// The largest room reaches to the end of the buffer or of the block, whichever comes first,
// and none is given where a block's header goes next; of a room, only the samples kept count.
TEST_F(SoundWriting, SamplesKeptFromTheLargestRoomsAreTheModelsLayout) {
  startTarget();
  const std::int64_t count = kFirst + kBlock + 3;
  const Bytes samples = Samples(count, 5);
  SoundWriter writer(target.handle());
  std::mt19937 random(6);
  for (std::size_t done = 0; done < samples.size();) {
    const std::span<std::uint8_t> room = writer.largestRoom();
    const std::size_t left = samples.size() - done;
    if (room.empty()) {
      const std::size_t piece = std::min<std::size_t>(300, left);
      ASSERT_TRUE(writer.write(std::span(samples).subspan(done, piece)));
      done += piece;
      continue;
    }
    const std::int64_t at = std::int64_t(done);
    const std::int64_t boundary = at < kFirst ? kFirst : at + kBlock - (at - kFirst) % kBlock;
    ASSERT_LE(std::int64_t(room.size()), boundary - at) << "a room crosses a block's header";
    ASSERT_LE(room.size(), kWriteBufferSize);
    const std::size_t used =
        std::min(std::uniform_int_distribution<std::size_t>(0, room.size())(random), left);
    std::ranges::copy(std::span(samples).subspan(done, used), room.begin());
    std::ranges::fill(room.subspan(used), 0xEE);
    ASSERT_TRUE(writer.keepRoom(used));
    done += used;
  }
  EXPECT_EQ(writer.samples(), count);
  EXPECT_TRUE(finish() == tool_test::LongTargetModel(header, samples));
}

// A run stopped by ESC keeps what was written whole: the data is cut back (just before, at,
// or just after a boundary, so that a header written too early goes) and the target kept,
// or, in DAWDLE, written on from there.
TEST_F(SoundWriting, DataCutBackAroundABoundaryAndWrittenOnIsTheModelsLayout) {
  for (std::int64_t cut : {kFirst - 1, kFirst, kFirst + 1, kFirst + kBlock}) {
    for (std::int64_t more : {0, 1, 5000}) {
      startTarget();
      const Bytes samples = Samples(cut + 1000, unsigned(cut));
      const Bytes after = Samples(more, unsigned(more) + 7);
      SoundWriter writer(target.handle());
      writeInPieces(writer, samples, 300000, 2);
      ASSERT_TRUE(writer.cutBackTo(cut));
      ASSERT_TRUE(writer.write(after));
      Bytes kept(samples.begin(), samples.begin() + cut);
      kept.insert(kept.end(), after.begin(), after.end());
      EXPECT_TRUE(finish() == tool_test::LongTargetModel(header, kept))
          << "cut at " << cut << ", " << more << " more";
    }
  }
}

TEST_F(SoundWriting, SamplesReadBackAcrossABlockHeaderAreTheOnesWritten) {
  startTarget();
  const Bytes samples = Samples(kFirst + kBlock + 10, 3);
  SoundWriter writer(target.handle());
  writeInPieces(writer, samples, 1 << 20, 3);
  for (std::int64_t from : {kFirst - 5, kFirst, kFirst + kBlock - 3}) {
    Bytes back(8);
    ASSERT_TRUE(writer.readBack(from, back)) << from;
    EXPECT_TRUE(std::equal(back.begin(), back.end(), samples.begin() + from)) << from;
  }
}

}  // namespace
}  // namespace frame
