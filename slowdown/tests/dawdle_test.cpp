// Whole DAWDLE runs on the memory backend, in a temporary directory.
#include "slowdown/dawdle.h"

#include <gtest/gtest.h>

#include <map>

#include "machine/memory/memory_machine.h"
#include "slowdown/time_stretch.h"
#include "tests/support/tool_fixture.h"

namespace slowdown {
namespace {

using machine::charKey;
using machine::MemoryMachine;
using machine::key::kEnter;
using machine::key::kEscape;
using tool_test::Bytes;
using tool_test::InteriorRow;
using tool_test::ReadFile;
using tool_test::VocHeaderBytes;
using tool_test::Wave;
using tool_test::WriteFile;

constexpr std::uint8_t kTc11111 = 166;  // 1000000 / 90 = 11111.1

class DawdleRun : public tool_test::InTemporaryDirectory {
 protected:
  screen::ToolResult Run(const std::string& commandText) {
    return RunDawdle(m.machine, commandText);
  }
  // Every distinct text a row of the main window showed while the tool polled the keyboard.
  std::vector<std::string>& WatchRow(int row) {
    m.input.onPoll = [this, row] {
      std::string text = InteriorRow(m, row);
      if (seen.empty() || seen.back() != text) seen.push_back(text);
    };
    return seen;
  }
  MemoryMachine m;
  std::vector<std::string> seen;
};

TEST_F(DawdleRun, AQuestionMarkPrintsTheUsageAndEndsWithTheTuneAndNoWindow) {
  m.fillScreenWithPattern();
  std::string before = m.screenText();
  screen::ToolResult result = Run("a?.voc");
  EXPECT_EQ(m.console.lines, (std::vector<std::string>{
                                 "Usage: DAWDLE [SourceFile.VOC ] [TargetFile.VOC]", "", ""}));
  EXPECT_EQ(m.speaker.notes(), tool_test::kClosingTune);
  EXPECT_EQ(m.screenText(), before);
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(DawdleRun, AFinishedRunWritesHeaderStretchedDataTerminatorAndTheLength) {
  Bytes sound = Wave(24968);
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111, 0, 12345), sound));
  m.fillScreenWithPattern();
  std::string before = m.screenText();
  std::vector<std::string> bytesRead;
  std::string rateRow, lengthRow;
  m.input.onPoll = [&] {
    std::string row = InteriorRow(m, 10);
    if (bytesRead.empty() || bytesRead.back() != row) bytesRead.push_back(row);
    rateRow = InteriorRow(m, 8);
    lengthRow = InteriorRow(m, 9);
  };

  screen::ToolResult result = Run("song.voc out.voc");

  EXPECT_EQ(result.exitStatus, 0) << result.reason;
  Bytes target = ReadFile("OUT.VOC");
  ASSERT_GT(target.size(), 33u);
  Bytes header = VocHeaderBytes(kTc11111);
  EXPECT_EQ(Bytes(target.begin(), target.begin() + 27), Bytes(header.begin(), header.begin() + 27));
  EXPECT_EQ(Bytes(target.begin() + 30, target.begin() + 32), (Bytes{kTc11111, 0}));
  EXPECT_EQ(tool_test::BlockLength(target), target.size() - 31);
  EXPECT_EQ(target.back(), 0);
  // The source is read as 10240, 10240 and 4488 bytes.
  std::vector<std::string> values;
  for (const std::string& row : bytesRead) values.push_back(row.substr(15, 6));
  EXPECT_EQ(values, (std::vector<std::string>{" 10272", " 20512", " 25000"}));
  EXPECT_EQ(rateRow.substr(2, 20), "Sample Rate:  11111 ");
  EXPECT_EQ(lengthRow.substr(2, 20), "File Length:  25000 ");
  EXPECT_EQ(m.speaker.notes(), tool_test::kClosingTune);
  EXPECT_EQ(m.screenText(), before);
  EXPECT_EQ(ReadFile("SONG.VOC"), tool_test::Concat(VocHeaderBytes(kTc11111, 0, 12345), sound));
}

// Splits the target's sound data back into the stretched segments of the source, from
// the start, until the data is used up: every source sample must land in exactly one
// segment, in order, and nothing else be written. Empty when the data does not split.
// A short segment can match by chance (two equal samples look like one written twice),
// so a choice that leads nowhere is taken back and the next length tried.
std::vector<std::size_t> SegmentLengths(const Bytes& source, const Bytes& data) {
  auto outputSize = [](std::size_t s) { return s > 98 ? 2 * s - 98 : 2 * s; };
  std::vector<std::size_t> lengths;
  std::vector<std::uint8_t> candidate;
  std::size_t in = 0, out = 0, tryFrom = 1;
  while (out < data.size()) {
    std::size_t found = 0;
    for (std::size_t s = tryFrom; in + s <= source.size() && !found; ++s) {
      std::size_t size = outputSize(s);
      // Cheap test first: the output of a segment ends with the segment's last sample.
      if (out + size > data.size() || data[out + size - 1] != source[in + s - 1]) continue;
      StretchSegment(std::span(source).subspan(in, s), candidate);
      if (std::equal(candidate.begin(), candidate.end(), data.begin() + long(out))) found = s;
    }
    if (found) {
      lengths.push_back(found);
      in += found;
      out += outputSize(found);
      tryFrom = 1;
      continue;
    }
    if (lengths.empty()) return {};
    tryFrom = lengths.back() + 1;
    in -= lengths.back();
    out -= outputSize(lengths.back());
    lengths.pop_back();
  }
  return lengths;
}

std::size_t Sum(const std::vector<std::size_t>& values) {
  std::size_t sum = 0;
  for (std::size_t v : values) sum += v;
  return sum;
}

TEST_F(DawdleRun, TheTargetIsTheSourceCutIntoSegmentsOfAboutTwentyEightMilliseconds) {
  struct Case {
    std::uint8_t timeConstant;
    std::size_t soundBytes;
  };
  for (Case c : {Case{kTc11111, 25000}, {131, 10241}, {166, 10240}, {225, 30000}}) {
    Bytes sound = Wave(c.soundBytes, c.timeConstant);
    sound.back() = 0;  // the usual terminator byte, processed as the last sample
    WriteFile("IN.VOC", tool_test::Concat(VocHeaderBytes(c.timeConstant), sound));
    ASSERT_EQ(Run("in.voc out.voc").exitStatus, 0);
    Bytes target = ReadFile("OUT.VOC");
    Bytes data(target.begin() + 32, target.end() - 1);
    std::vector<std::size_t> lengths = SegmentLengths(sound, data);
    ASSERT_EQ(Sum(lengths), sound.size()) << int(c.timeConstant);
    double nominal = NominalLength(int(1000000.0 / (256 - c.timeConstant) + 0.5));
    double mean = double(c.soundBytes) / double(lengths.size());
    EXPECT_NEAR(mean, nominal, nominal * 0.35) << int(c.timeConstant);
    EXPECT_EQ(data.back(), 0);
  }
}

TEST_F(DawdleRun, TheLastChunkHoldsWhatRemainsAndBytesReadEndsAtTheFileLength) {
  struct Case {
    std::size_t soundBytes;
    std::vector<std::string> bytesRead;
  };
  for (const Case& c : {Case{10240, {" 10272"}}, {10241, {" 10272", " 10273"}},
                        {0, {" 32"}}, {20480, {" 10272", " 20512"}}}) {
    MemoryMachine local;
    Bytes sound = Wave(c.soundBytes);
    WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), sound));
    std::vector<std::string> values;
    local.clock.onTick = local.input.onPoll = [&] {
      std::string row = InteriorRow(local, 10);
      if (row.substr(3, 11) != "Bytes Read:") return;  // the window is still opening
      std::string value = row.substr(15, 6);
      value.erase(value.find_last_not_of(' ') + 1);
      if (!value.empty() && (values.empty() || values.back() != value)) values.push_back(value);
    };
    ASSERT_EQ(RunDawdle(local.machine, "song.voc out.voc").exitStatus, 0);
    EXPECT_EQ(values, c.bytesRead) << c.soundBytes;
    Bytes target = ReadFile("OUT.VOC");
    EXPECT_EQ(Sum(SegmentLengths(sound, Bytes(target.begin() + 32, target.end() - 1))),
              c.soundBytes);
  }
}

TEST_F(DawdleRun, AWriteThatFailsStopsTheRunAndLeavesNoTarget) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Wave(200000)));
  std::string shown;
  m.input.onPoll = [&] { shown = InteriorRow(m, 10) + InteriorRow(m, 11); };
  screen::ToolResult result;
  {
    tool_test::FileSizeLimit fullDisk(100000);
    result = Run("song.voc out.voc");
  }
  EXPECT_EQ(result.exitStatus, 3);
  EXPECT_EQ(result.reason.rfind("Cannot write OUT.VOC", 0), 0u) << result.reason;
  EXPECT_NE(shown.find("Cannot write OUT.VOC"), std::string::npos) << shown;
  EXPECT_FALSE(Exists("OUT.VOC"));
  EXPECT_TRUE(Exists("SONG.VOC"));
}

TEST_F(DawdleRun, ASourceOfOneZeroSampleGivesTwoZerosAndTheTerminator) {
  WriteFile("ONE.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), {0}));
  ASSERT_EQ(Run("one.voc two.voc").exitStatus, 0);
  Bytes target = ReadFile("TWO.VOC");
  ASSERT_EQ(target.size(), 35u);
  EXPECT_EQ(Bytes(target.begin() + 27, target.end()), (Bytes{4, 0, 0, kTc11111, 0, 0, 0, 0}));
}

TEST_F(DawdleRun, ASourceWhoseLastByteLiesAbove128EndsWithEverySampleWritten) {
  Bytes sound = Wave(5000);
  sound.back() = 200;
  WriteFile("HIGH.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), sound));
  ASSERT_EQ(Run("high.voc out.voc").exitStatus, 0);
  Bytes target = ReadFile("OUT.VOC");
  EXPECT_EQ(Sum(SegmentLengths(sound, Bytes(target.begin() + 32, target.end() - 1))),
            sound.size());
}

TEST_F(DawdleRun, ALongSilenceBelowTheMidLevelBecomesOneSegmentWhateverItsLength) {
  Bytes sound(40000, 127);
  sound.back() = 0;
  WriteFile("QUIET.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), sound));
  ASSERT_EQ(Run("quiet.voc out.voc").exitStatus, 0);
  Bytes target = ReadFile("OUT.VOC");
  std::vector<std::uint8_t> expected;
  StretchSegment(sound, expected);
  EXPECT_EQ(Bytes(target.begin() + 32, target.end() - 1), expected);
}

TEST_F(DawdleRun, EscapeBeforeTheFirstSegmentKeepsA33ByteTargetOnYes) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Wave(3000)));
  m.input.addKeys({kEscape, charKey('y')});
  screen::ToolResult result = Run("song.voc out.voc");
  Bytes target = ReadFile("OUT.VOC");
  ASSERT_EQ(target.size(), 33u);
  EXPECT_EQ(tool_test::BlockLength(target), 2u);
  EXPECT_EQ(result.exitStatus, 0);
}

TEST_F(DawdleRun, EscapeInTheMiddleKeepsTheSegmentsWrittenSoFar) {
  Bytes sound = Wave(60000);
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), sound));
  m.input.addKey(kEscape, 100);
  m.input.addKey(charKey('Y'), 100);
  ASSERT_EQ(Run("song.voc out.voc").exitStatus, 0);
  Bytes target = ReadFile("OUT.VOC");
  std::vector<std::size_t> lengths =
      SegmentLengths(sound, Bytes(target.begin() + 32, target.end() - 1));
  // One keyboard check before every cut: the 100th saw ESC, so at most 99 segments
  // were written, fewer when a cut ran off the buffer and was repeated after a refill.
  EXPECT_LE(lengths.size(), 99u);
  EXPECT_GE(lengths.size(), 90u);
  EXPECT_EQ(tool_test::BlockLength(target), target.size() - 31);
  EXPECT_EQ(target.back(), 0);
}

std::string Row(int blanks, const std::string& text) {
  return (std::string(std::size_t(blanks), ' ') + text + std::string(49, ' ')).substr(0, 49);
}

TEST_F(DawdleRun, TheKeepPromptAndTheDeletedMessageSitOnTheLastRow) {
  struct Case {
    std::string target;
    std::string promptRow;   // interior row 11 while the prompt waits
    std::string deletedRow;  // interior row 11 during the pause after N
    std::string rowAbove;    // interior row 10 then, after a scroll
  };
  const std::vector<Case> cases = {
      {"A", Row(29, "PreKeep A? (Y/N)"), Row(29, "PA Deleted."), ""},
      {"ABC", Row(29, "PKeep ABC? (Y/N)"), Row(29, "PABC Deleted."), ""},
      {"ABCDEFGHIJ", Row(23, "Keep ABCDEFGHIJ? (Y/N)"), Row(0, ""),
       Row(30, "ABCDEFGHIJ Deleted.")},
      {"ABCDEFGHIJK", Row(22, "Keep ABCDEFGHIJK? (Y/N)"), Row(0, "."),
       Row(30, "ABCDEFGHIJK Deleted")},
  };
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Wave(3000)));
  for (const Case& c : cases) {
    MemoryMachine local;
    local.input.addKeys({kEscape, charKey('x'), machine::key::function(1)});
    local.input.addKey(charKey('n'), 3);  // after the prompt has been drawn
    std::string prompt, last, above;
    local.input.onPoll = [&] {
      if (InteriorRow(local, 11).find("Keep") != std::string::npos) prompt = InteriorRow(local, 11);
      last = InteriorRow(local, 11);
      above = InteriorRow(local, 10);
    };
    screen::ToolResult result = RunDawdle(local.machine, "song.voc " + c.target);
    EXPECT_EQ(result.exitStatus, 1) << c.target;
    EXPECT_FALSE(Exists(c.target)) << c.target;
    EXPECT_EQ(prompt, c.promptRow) << c.target;
    EXPECT_EQ(last, c.deletedRow) << c.target;
    if (!c.rowAbove.empty()) {
      EXPECT_EQ(above, c.rowAbove) << c.target;
    }
  }
}

TEST_F(DawdleRun, ATargetThatCannotBeDeletedAtTheAnswerNIsNotReportedAsDeleted) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Wave(3000)));
  m.input.addKey(kEscape);
  std::string shown;
  m.input.onPoll = [&] {
    shown = InteriorRow(m, 10) + InteriorRow(m, 11);
    if (shown.find("Keep") != std::string::npos && m.input.exhausted()) {
      std::filesystem::permissions(directory_ / "OUT.VOC", std::filesystem::perms::owner_read);
      m.input.addKey(charKey('n'));
    }
  };
  screen::ToolResult result = Run("song.voc out.voc");
  EXPECT_EQ(result.exitStatus, 3);
  EXPECT_EQ(result.reason.rfind("Cannot delete OUT.VOC", 0), 0u) << result.reason;
  EXPECT_EQ(shown.find("Deleted"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Cannot delete OUT.VOC"), std::string::npos) << shown;
}

TEST_F(DawdleRun, AYesTypedAheadAnswersThePromptAtOnce) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Wave(30000)));
  m.input.addKey(kEscape, 3);
  m.input.addKey(charKey('y'), 3);
  ASSERT_EQ(Run("song.voc out.voc").exitStatus, 0);
  EXPECT_TRUE(Exists("OUT.VOC"));
  EXPECT_TRUE(m.input.exhausted());
}

TEST_F(DawdleRun, APackedSourceIsRefusedWithItsNameAndNoTargetIsMade) {
  WriteFile("P.VOC", tool_test::Concat(VocHeaderBytes(kTc11111, 1), Wave(500)));
  std::vector<std::string>& lastRow = WatchRow(11);
  screen::ToolResult result = Run("p.voc out.voc");
  EXPECT_EQ(result.exitStatus, 2);
  // The blanks take "Press [ESC]"; the short message leaves the label's last letter.
  EXPECT_EQ(lastRow.back(), Row(24, "P.VOC is a PACKED file.t"));
  EXPECT_FALSE(Exists("OUT.VOC"));
  EXPECT_EQ(m.speaker.notes(), tool_test::kClosingTune);
}

TEST_F(DawdleRun, ASourceNamedAlsoAsTargetBringsTheFormBackWithAnEmptyTarget) {
  Bytes source = tool_test::Concat(VocHeaderBytes(kTc11111), Wave(3000));
  WriteFile("SONG.VOC", source);
  // Both names came from the command line, so the form edits only after the refusal:
  // the target field is then empty and current after Enter in the source field.
  m.input.addKeys({kEnter});
  m.input.addText("new.voc");
  m.input.addKeys({kEnter});
  screen::ToolResult result = Run("song.voc ./Song.voc");
  EXPECT_EQ(result.exitStatus, 0) << result.reason;
  EXPECT_EQ(ReadFile("SONG.VOC"), source);
  EXPECT_TRUE(Exists("NEW.VOC"));
}

TEST_F(DawdleRun, NamesWithWildcardsDoNotPassTheExistenceTest) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Wave(300)));
  m.input.addKeys({kEscape});
  screen::ToolResult result = Run("*.voc out.voc");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_FALSE(Exists("OUT.VOC"));
}

TEST_F(DawdleRun, ATargetThatCannotBeOpenedStopsWithAMessageAndLeavesNoFile) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Wave(300)));
  std::string shown;
  m.input.onPoll = [&] { shown = InteriorRow(m, 10) + InteriorRow(m, 11); };
  screen::ToolResult result = Run("song.voc nodir/out.voc");
  EXPECT_EQ(result.exitStatus, 3);
  EXPECT_NE(result.reason.find("NODIR/OUT.VOC"), std::string::npos) << result.reason;
  EXPECT_NE(shown.find("Cannot open NODIR/OUT.VOC"), std::string::npos) << shown;
  EXPECT_EQ(m.speaker.notes(), tool_test::kClosingTune);
}

TEST_F(DawdleRun, EscapeInTheFormEndsWithoutTouchingAnyFile) {
  m.input.addKeys({kEscape});
  screen::ToolResult result = Run("");
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_TRUE(std::filesystem::is_empty(directory_));
  EXPECT_EQ(m.speaker.notes(), tool_test::kClosingTune);
}

TEST_F(DawdleRun, InputThatEndsWhileAKeyIsAwaitedEndsTheTool) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Wave(300)));
  m.input.addText("song.voc");
  screen::ToolResult result = Run("");
  EXPECT_EQ(result.exitStatus, 4);
  EXPECT_EQ(m.speaker.notes(), tool_test::kClosingTune);
}

}  // namespace
}  // namespace slowdown
