// The stretcher's output into the target: a long segment's recent bytes are repeated from
// memory, with no file call, while older output is read back from the target; either way
// the target holds the output with its repeats.
#include "slowdown/target_sink.h"

#include <gtest/gtest.h>

#include <vector>

#include "frame/fault_injection.h"
#include "slowdown/time_stretch.h"
#include "tests/support/tool_fixture.h"

namespace slowdown {
namespace {

using tool_test::Bytes;

const Bytes kHeader = tool_test::VocHeaderBytes(166);

class TargetSinkTest : public tool_test::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    frame::FileCreate("OUT.VOC");
    target_ = frame::FileOpen("OUT.VOC");
    ASSERT_GE(target_, 0);
    ASSERT_TRUE(frame::FileWrite(target_, kHeader));  // the sound data follows the header
  }
  void TearDown() override {
    frame::ClearFileFault();
    InTemporaryDirectory::TearDown();
  }
  // Writes the bytes and keeps them as the output should be.
  void write(TargetSink& sink, const Bytes& bytes) {
    ASSERT_TRUE(sink.write(bytes));
    output_.insert(output_.end(), bytes.begin(), bytes.end());
  }
  // Writes the segment stretched and keeps its stretch as the output should be.
  void writeStretched(TargetSink& sink, const Bytes& segment) {
    ASSERT_TRUE(sink.writeStretched(segment));
    std::vector<std::uint8_t> stretched;
    StretchSegment(segment, stretched);
    output_.insert(output_.end(), stretched.begin(), stretched.end());
  }
  // Repeats output and counts the file calls it made.
  std::uint64_t repeat(TargetSink& sink, std::int64_t from, std::int64_t count) {
    frame::ScheduleFileFault(0, 0);
    EXPECT_TRUE(sink.repeat(from, count));
    const std::uint64_t calls = frame::FileOperationsSoFar();
    frame::ClearFileFault();
    output_.insert(output_.end(), output_.begin() + from, output_.begin() + from + count);
    return calls;
  }
  frame::FileHandle target_ = -1;
  Bytes output_;
};

TEST_F(TargetSinkTest, ALongSegmentIsRepeatedFromMemoryAndOlderOutputReadBack) {
  TargetSink sink(target_);
  // Ordinary segments, more than the memory keeps, then a long segment's first copy.
  write(sink, tool_test::Wave(RecentOutput::kKept + 5000, 3));
  const std::int64_t segmentStart = std::int64_t(output_.size());
  sink.keepForRepeats(true);
  write(sink, tool_test::Wave(3000, 4));
  EXPECT_EQ(repeat(sink, segmentStart + 98, 2800), 0u) << "read back from the target";
  sink.keepForRepeats(false);
  write(sink, tool_test::Wave(500, 5));
  // Output from before the long segment was never kept: it comes back from the target.
  EXPECT_GT(repeat(sink, segmentStart - 1000, 1200), 0u);
  // So does a repeat of a segment whose bytes were written after the keeping ended.
  EXPECT_GT(repeat(sink, std::int64_t(output_.size()) - 300, 200), 0u);
  ASSERT_TRUE(frame::FileFlush(target_));
  frame::FileClose(target_);
  EXPECT_EQ(tool_test::ReadFile("OUT.VOC"), tool_test::Concat(kHeader, output_));
}

// A stretched segment goes straight into the target's buffer where the buffer has room for
// all of it, and out in pieces where it has not, at the end of each buffer: the target
// holds the segments in order either way. One written while a long segment's bytes are kept
// for repeats is repeated from memory.
TEST_F(TargetSinkTest, StretchedSegmentsLandInOrderWhereverTheBufferEnds) {
  TargetSink sink(target_);
  const std::size_t lengths[] = {1, 98, 99, 311, 617, 40000};
  for (unsigned n = 0; output_.size() < 3 * 1024 * 1024; ++n) {
    writeStretched(sink, tool_test::Wave(lengths[n % std::size(lengths)], n));
  }
  const std::int64_t keptStart = std::int64_t(output_.size());
  sink.keepForRepeats(true);
  writeStretched(sink, tool_test::Wave(700, 9));
  EXPECT_EQ(repeat(sink, keptStart, 1302), 0u) << "read back from the target";
  sink.keepForRepeats(false);
  ASSERT_TRUE(frame::FileFlush(target_));
  frame::FileClose(target_);
  EXPECT_EQ(tool_test::ReadFile("OUT.VOC"), tool_test::Concat(kHeader, output_));
}

// Stretched segments fill a room of the target's buffer one after another: whatever comes
// next (bytes written, a cut, the output settling) finds them kept, in order, first.
TEST_F(TargetSinkTest, SegmentsInARoomAreKeptBeforeWhateverComesNext) {
  TargetSink sink(target_);
  const auto stretchSome = [&](unsigned first) {
    for (unsigned n = first; n < first + 20; ++n) writeStretched(sink, tool_test::Wave(150 + n, n));
  };
  stretchSome(0);
  write(sink, tool_test::Wave(77, 1));
  stretchSome(20);
  const auto cut = std::int64_t(output_.size()) - 1000;  // inside the last room
  ASSERT_TRUE(sink.cutBackTo(cut));
  output_.resize(std::size_t(cut));
  stretchSome(40);
  ASSERT_TRUE(sink.settle());
  ASSERT_TRUE(frame::FileFlush(target_));
  frame::FileClose(target_);
  EXPECT_EQ(tool_test::ReadFile("OUT.VOC"), tool_test::Concat(kHeader, output_));
}

}  // namespace
}  // namespace slowdown
