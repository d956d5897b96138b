// The sound stream of a source: continuation blocks (type 2) after the first block are
// joined to it without their headers, everything else after offset 32 is sound, and the
// edges of that rule: block ends before offset 32, past the end of the file, a header cut
// short, an empty continuation, a header split across two reads.
#include "frame/sound_stream.h"

#include <numeric>

#include "frame/tests/file_helpers.h"
#include "frame/voc_layout.h"
#include "tests/support/tool_fixture.h"

namespace frame {
namespace {

using tool_test::Bytes;
using tool_test::Concat;
using tool_test::VocHeaderBytes;

constexpr std::uint8_t kTimeConstant = 166;

class SoundStreams : public tool_test::InTemporaryDirectory {
 protected:
  void TearDown() override {
    FileClose(source_);
    tool_test::InTemporaryDirectory::TearDown();
  }
  // A stream over a file of the header record (first block length `firstBlockLength`)
  // followed by `body`.
  SoundStream open(std::uint32_t firstBlockLength, const Bytes& body) {
    FileClose(source_);
    tool_test::WriteFile("s.voc", Concat(VocHeaderBytes(kTimeConstant, 0, firstBlockLength), body));
    source_ = FileOpenForReading("s.voc");
    ByteBuffer header(kHeaderLength);
    EXPECT_EQ(FileRead(source_, header), kHeaderLength);
    return SoundStream(source_, firstBlockLength);
  }
  // Everything the stream delivers, asked for `step` bytes at a time.
  static Bytes drain(SoundStream& stream, std::size_t step) {
    Bytes all, piece(step);
    for (std::int64_t got = step; got == std::int64_t(step);) {
      got = stream.read(piece);
      EXPECT_GE(got, 0);
      all.insert(all.end(), piece.begin(), piece.begin() + std::max<std::int64_t>(got, 0));
    }
    return all;
  }
  FileHandle source_ = kNoHandle;
};

TEST_F(SoundStreams, ContinuationHeadersAreSkippedAndEverythingElseIsSound) {
  struct Case {
    const char* what;
    std::uint32_t firstBlockLength;
    Bytes body;
    Bytes sound;
  };
  const std::vector<Case> cases = {
      {"one block and its terminator", 5, {10, 11, 12, 0}, {10, 11, 12, 0}},
      {"a length 0 or 1 ends before offset 32", 0, {2, 1, 0, 0, 9}, {2, 1, 0, 0, 9}},
      {"", 1, {2, 1, 0, 0, 9}, {2, 1, 0, 0, 9}},
      {"an empty first block ends at 32", 2, {2, 1, 0, 0, 9, 0}, {9, 0}},
      {"two continuations, then the terminator",
       4,
       {10, 11, 2, 1, 0, 0, 12, 2, 2, 0, 0, 13, 14, 0},
       {10, 11, 12, 13, 14, 0}},
      {"an empty continuation", 3, {10, 2, 0, 0, 0, 2, 1, 0, 0, 11, 0}, {10, 11, 0}},
      {"a continuation running past the end",
       4,
       {10, 11, 2, 0xFF, 0xFF, 0x00, 12, 13},
       {10, 11, 12, 13}},
      {"another block type after the first",
       4,
       {10, 11, 9, 1, 0, 0, 12, 0},
       {10, 11, 9, 1, 0, 0, 12, 0}},
      {"a 2 after the terminator is sound",
       3,
       {10, 2, 1, 0, 0, 11, 0, 2, 1, 0, 0, 12},
       {10, 11, 0, 2, 1, 0, 0, 12}},
      {"a header cut short by the end", 3, {10, 2, 7, 0}, {10, 2, 7, 0}},
      {"a block ending at the end of the file", 4, {10, 11}, {10, 11}},
      {"a first block longer than the file", 100, {10, 2, 1, 0, 0, 11}, {10, 2, 1, 0, 0, 11}},
      {"a header record alone", 2, {}, {}},
  };
  for (const Case& c : cases) {
    for (std::size_t step : {1, 3, 64}) {
      SoundStream stream = open(c.firstBlockLength, c.body);
      EXPECT_EQ(drain(stream, step), c.sound) << c.what << " " << c.firstBlockLength << " " << step;
      EXPECT_EQ(stream.fileBytesConsumed(), kHeaderLength + std::int64_t(c.body.size()))
          << c.what << " " << c.firstBlockLength;
    }
  }
}

// Samples that are never 2, so that only the headers placed by the test are headers.
Bytes Samples(std::size_t count, std::uint8_t seed) {
  Bytes samples(count);
  std::iota(samples.begin(), samples.end(), seed);
  for (std::uint8_t& s : samples) s = std::uint8_t(s | 0x80);
  return samples;
}

Bytes ContinuationHeader(std::uint32_t length) {
  return {kContinuationBlockType, std::uint8_t(length), std::uint8_t(length >> 8),
          std::uint8_t(length >> 16)};
}

// The stream reads 64 KiB pieces; headers fall across the edges of those pieces, and a
// continuation is longer than a piece.
TEST_F(SoundStreams, HeadersAcrossTheEdgesOfTheStreamsOwnReadsAreFound) {
  constexpr std::size_t kPiece = 64 * 1024;
  for (std::size_t firstSamples : {kPiece - 2, kPiece - 4, kPiece, kPiece + 1}) {
    Bytes first = Samples(firstSamples, 1), second = Samples(3 * kPiece + 5, 7),
          third = Samples(10, 9);
    Bytes body = Concat(Concat(Concat(first, ContinuationHeader(std::uint32_t(second.size()))),
                               Concat(second, ContinuationHeader(10))),
                        Concat(third, Bytes{0}));
    for (std::size_t step : {std::size_t(10240), std::size_t(20000), 5 * kPiece}) {
      SoundStream stream = open(std::uint32_t(firstSamples + 2), body);
      EXPECT_EQ(drain(stream, step), Concat(Concat(first, second), Concat(third, Bytes{0})))
          << firstSamples << " " << step;
    }
  }
}

TEST_F(SoundStreams, TheFileBytesConsumedCountTheHeadersPassed) {
  SoundStream stream = open(4, {10, 11, 2, 3, 0, 0, 12, 13, 14, 0});
  Bytes two(2);
  struct Step {
    std::int64_t delivered;
    std::int64_t consumed;
  };
  // The header after the first block is passed when the next sample is asked for.
  for (Step expected : {Step{2, 34}, {2, 40}, {2, 42}, {0, 42}}) {
    EXPECT_EQ(stream.read(two), expected.delivered);
    EXPECT_EQ(stream.fileBytesConsumed(), expected.consumed);
  }
}

TEST_F(SoundStreams, ASourceThatCannotBeReadGivesMinusOne) {
  SoundStream stream(kNoHandle, 0);
  Bytes some(10);
  EXPECT_EQ(stream.read(some), -1);
}

}  // namespace
}  // namespace frame
