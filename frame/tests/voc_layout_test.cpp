// The header record, the sample rate and the target's block length, up to and beyond the
// 24-bit limit, where sox must still read every sample back.
#include "frame/voc_layout.h"

#include <cstdlib>

#include "frame/sound_writer.h"
#include "frame/tests/file_helpers.h"

namespace frame {
namespace {

using testing::ReadFile;
using testing::WriteFile;
using tool_test::TempDirectory;

// The signature fills bytes 0..19 and `rest` fills 20..29, so byte 26 holds sound block type 1 and
// the length bytes 27..29 start as AA BB CC, which a patch has to replace.
VocHeader HeaderWithTimeConstant(std::uint8_t timeConstant, std::uint8_t pack = 0) {
  VocHeader header{};
  const std::string signature = "Creative Voice File\x1A";
  std::copy(signature.begin(), signature.end(), header.begin());
  const std::uint8_t rest[] = {0x1A, 0x00, 0x0A, 0x01, 0x29, 0x11, 0x01, 0xAA, 0xBB, 0xCC};
  std::copy(std::begin(rest), std::end(rest), header.begin() + 20);
  header[kTimeConstantOffset] = timeConstant;
  header[kPackOffset] = pack;
  return header;
}

std::string AsText(const VocHeader& header) { return std::string(header.begin(), header.end()); }

// Samples that differ from their neighbours a few bytes away, so a misplaced byte shows.
std::uint8_t SampleAt(std::int64_t index) {
  // Keeps bits 13 to 20 of the index times a fixed odd constant, so each value depends on the
  // absolute index and a shifted byte fails the comparison.
  return std::uint8_t((std::uint64_t(index) * 2654435761u) >> 13);
}

TEST(SampleRate, FollowsTheTimeConstantRoundingHalvesToEven) {
  struct Case {
    std::uint8_t timeConstant;
    std::int32_t rate;
  };
  // The rate is 1000000 / (256 - tc). For tc 128 that is 7812.5, which rounds to the even 7812,
  // and for tc 0 it is 3906.25, which rounds to 3906.
  for (Case c : {Case{0, 3906},
                 {6, 4000},
                 {128, 7812},
                 {131, 8000},
                 {156, 10000},
                 {165, 10989},
                 {211, 22222},
                 {225, 32258},
                 {226, 33333},
                 {255, 1000000}}) {
    EXPECT_EQ(SampleRateOf(HeaderWithTimeConstant(c.timeConstant)), c.rate) << int(c.timeConstant);
  }
}

TEST(PackedSource, IsAnyPackByteButZero) {
  EXPECT_FALSE(IsPackedSource(HeaderWithTimeConstant(165, 0)));
  EXPECT_TRUE(IsPackedSource(HeaderWithTimeConstant(165, 1)));
}

class VocFiles : public ::testing::Test {
 protected:
  // The file is written in lower case and opened in capitals, so each test reading through this
  // handle relies on the open matching the name without regard to case.
  FileHandle openSource(const std::string& content) {
    WriteFile(directory.path("source.voc"), content);
    return FileOpenForReading(directory.path("SOURCE.VOC"));
  }
  TempDirectory directory;
};

TEST_F(VocFiles, TheHeaderRecordIsTheFirst32BytesAndTheSourceContinuesAfterThem) {
  VocHeader written = HeaderWithTimeConstant(165);
  FileHandle source = openSource(AsText(written) + "\x01\x02");
  VocHeader header;
  EXPECT_EQ(ReadVocHeader(source, header), 32);
  EXPECT_EQ(header, written);
  ByteBuffer next(2);
  EXPECT_EQ(FileRead(source, next), 2);
  EXPECT_EQ(next, (ByteBuffer{1, 2}));
  FileClose(source);
}

TEST_F(VocFiles, AShortSourceLeavesTheMissingHeaderBytesAt128) {
  FileHandle source = openSource(std::string(20, 'v'));
  VocHeader header;
  EXPECT_EQ(ReadVocHeader(source, header), 20);
  // The record is filled with 128 before reading, so bytes 20 to 31 keep 128, and the count is the
  // 20 bytes actually given.
  for (std::size_t i = 0; i < header.size(); ++i) EXPECT_EQ(header[i], i < 20 ? 'v' : 128) << i;
  FileClose(source);
}

TEST_F(VocFiles, ASourceThatCannotBeReadGivesMinusOne) {
  VocHeader header;
  EXPECT_EQ(ReadVocHeader(kNoHandle, header), -1);
}

class Targets : public VocFiles {
 protected:
  // Writes a target as a run does: header, `samples` samples, terminator; then patches it.
  std::string makeTarget(std::int64_t samples) {
    std::string name = directory.path("target.voc");
    FileCreate(name);
    FileHandle target = FileOpen(name);
    EXPECT_TRUE(WriteVocHeader(target, header));
    SoundWriter sound(target);
    ByteBuffer chunk;
    // Chunks hold at most 1 << 20 samples even for targets of 16 million or more. Each byte is
    // SampleAt of its absolute index, so chunk borders cannot hide a shift.
    for (std::int64_t written = 0; written < samples; written += std::int64_t(chunk.size())) {
      chunk.resize(std::size_t(std::min<std::int64_t>(1 << 20, samples - written)));
      for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = SampleAt(written + std::int64_t(i));
      EXPECT_TRUE(sound.write(chunk));
    }
    EXPECT_TRUE(WriteTerminator(target));
    EXPECT_TRUE(FileFlush(target));
    EXPECT_TRUE(PatchBlockLength(target));
    FileClose(target);
    return name;
  }
  const VocHeader header = HeaderWithTimeConstant(165);
};

TEST_F(Targets, AKeptTargetCarriesItsSampleCountPlusTwoInBytes27To29) {
  struct Case {
    std::int64_t samples;
    std::uint8_t length[3];
  };
  // 1000 samples give a length of 1002 = 0x03EA, stored as EA 03 00, and no samples still give 2;
  // the file is the 32 header bytes, the samples and the one terminator byte.
  for (Case c : {Case{1000, {0xEA, 0x03, 0x00}}, {0, {0x02, 0x00, 0x00}}}) {
    std::string target = ReadFile(makeTarget(c.samples));
    ASSERT_EQ(std::int64_t(target.size()), c.samples + 33);
    std::string expected = AsText(header);
    std::copy(std::begin(c.length), std::end(c.length), expected.begin() + kBlockLengthOffset);
    EXPECT_EQ(target.substr(0, 32), expected);
    for (std::int64_t i = 0; i < c.samples; ++i) {
      ASSERT_EQ(std::uint8_t(target[std::size_t(32 + i)]), SampleAt(i)) << i;
    }
    EXPECT_EQ(target.back(), '\0');
  }
}

// The patch writes through the target's own handle: a file planted at the target's name
// since the run created it keeps its bytes.
TEST_F(Targets, ThePatchWritesOnlyTheRunsOwnFile) {
  std::string name = directory.path("target.voc"), victim = directory.path("victim");
  WriteFile(victim, std::string(40, 'v'));
  FileCreate(name);
  FileHandle target = FileOpen(name);
  ASSERT_TRUE(WriteVocHeader(target, header));
  ASSERT_TRUE(WriteTerminator(target));
  // Puts a hard link to the victim in place of the target's name, while the handle stays open on
  // the run's own, now unlinked, file.
  std::filesystem::remove(name);
  std::filesystem::create_hard_link(victim, name);
  EXPECT_TRUE(PatchBlockLength(target));
  FileClose(target);
  EXPECT_EQ(ReadFile(victim), std::string(40, 'v'));
}

TEST_F(Targets, ATargetOfExactlyTheLimitStaysOneBlock) {
  // 0xFFFFFD samples plus 2 is exactly the 24-bit limit 0xFFFFFF, so no continuation block follows
  // and the file is 0xFFFFFD + 33 = 16777246 bytes.
  constexpr std::int64_t kSamples = 0xFFFFFD;
  std::string target = ReadFile(makeTarget(kSamples));
  ASSERT_EQ(std::int64_t(target.size()), 16777246);
  EXPECT_EQ(target.substr(kBlockLengthOffset, 3), "\xFF\xFF\xFF");
  EXPECT_EQ(std::uint8_t(target[target.size() - 2]), SampleAt(kSamples - 1));
  EXPECT_EQ(target.back(), '\0');
}

// The samples sox decodes from a file, as raw 8-bit bytes (one byte a sample); empty when
// sox fails.
std::string DecodeWithSox(const std::string& voc, const std::string& raw) {
  // Quotes the paths for the shell. A nonzero exit status gives an empty string, which then fails
  // the size check.
  std::string command = std::string(SOX_PROGRAM) + " '" + voc + "' -t raw '" + raw + "'";
  return std::system(command.c_str()) == 0 ? ReadFile(raw) : std::string();
}

TEST_F(Targets, SamplesBeyondTheLimitFollowInContinuationBlocksThatSoxReadsWhole) {
  constexpr std::int64_t kFirstBlockSamples = 0xFFFFFD;
  // The first block takes 0xFFFFFD samples, a full continuation block 0xFFFFFF and the last one
  // 1000, which is why two 4-byte block headers are added to the size.
  constexpr std::int64_t kSamples = kFirstBlockSamples + 0xFFFFFF + 1000;
  std::string target = ReadFile(makeTarget(kSamples));

  ASSERT_EQ(std::int64_t(target.size()), kSamples + 33 + 2 * 4);
  EXPECT_EQ(target.substr(kBlockLengthOffset, 3), "\xFF\xFF\xFF");
  // The first block's length counts from byte 30, so its 0xFFFFFF bytes end where the second
  // header starts; the third header comes 4 + 0xFFFFFF bytes later, with 1000 as E8 03 00.
  const std::size_t secondBlock = 30 + 0xFFFFFF;
  const std::size_t thirdBlock = secondBlock + 4 + 0xFFFFFF;
  EXPECT_EQ(target.substr(secondBlock, 4), "\x02\xFF\xFF\xFF");
  // The explicit length 4 keeps the trailing zero byte, where the literal alone would end the
  // string.
  EXPECT_EQ(target.substr(thirdBlock, 4), std::string("\x02\xE8\x03\x00", 4));
  EXPECT_EQ(target.back(), '\0');

  std::string decoded = DecodeWithSox(directory.path("target.voc"), directory.path("target.raw"));
  ASSERT_EQ(std::int64_t(decoded.size()), kSamples);
  std::int64_t firstMismatch = -1;
  // Stops at the first wrong byte, so a shifted stream reports one index instead of millions of
  // failures.
  for (std::int64_t i = 0; i < kSamples && firstMismatch < 0; ++i) {
    if (std::uint8_t(decoded[std::size_t(i)]) != SampleAt(i)) firstMismatch = i;
  }
  EXPECT_EQ(firstMismatch, -1);
}

TEST_F(Targets, OneSampleBeyondTheLimitGetsAContinuationBlockOfItsOwn) {
  // 0xFFFFFE is one sample more than the first block takes, so a continuation block of length 1
  // holds just the last sample, ahead of the terminator.
  constexpr std::int64_t kSamples = 0xFFFFFE;
  std::string target = ReadFile(makeTarget(kSamples));
  ASSERT_EQ(std::int64_t(target.size()), kSamples + 33 + 4);
  EXPECT_EQ(target.substr(kBlockLengthOffset, 3), "\xFF\xFF\xFF");
  EXPECT_EQ(target.substr(target.size() - 6),
            std::string("\x02\x01\x00\x00", 4) + char(SampleAt(kSamples - 1)) + '\0');
}

}  // namespace
}  // namespace frame
