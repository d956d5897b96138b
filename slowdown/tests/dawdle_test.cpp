// Whole DAWDLE runs on the memory backend, in a temporary directory.
#include "slowdown/dawdle.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "frame/block_layout.h"
#include "machine/memory/memory_machine.h"
#include "screen/file_name_form.h"
#include "screen/tests/screen_test_support.h"
#include "slowdown/dawdle_layout.h"
#include "slowdown/tests/reference_chunk_loop.h"
#include "slowdown/time_stretch.h"
#include "tests/support/long_target_model.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/tool_fixture.h"

namespace slowdown {
namespace {

using frame::Arguments;
using machine::CharKey;
using machine::MemoryMachine;
using machine::key::kEnter;
using machine::key::kEscape;
using screen::ValuePlace;
using tool_test::Bytes;
using tool_test::InteriorRow;
using tool_test::ReadFile;
using tool_test::VocHeaderBytes;
using tool_test::Wave;
using tool_test::WriteFile;

constexpr std::uint8_t kTc11111 = 166;  // 1000000 / 90 = 11111.1

// Rows of the main window.
constexpr int kSampleRateRow = kSampleRateLabel.place.row;
constexpr int kFileLengthRow = kFileLengthLabel.place.row;
constexpr int kBytesReadRow = kBytesReadLabel.place.row;
constexpr int kLastRow = screen::LastInteriorRow(kDawdleLayout);

// A row of the main window as it stands.
std::string ShownRow(const MemoryMachine& m, int row) { return InteriorRow(m, kDawdleLayout, row); }

// `width` cells of the bytes read as the main window shows them; empty while the label is
// not drawn yet.
std::string ShownBytesRead(const MemoryMachine& m, std::size_t width) {
  const std::string row = ShownRow(m, kBytesReadRow);
  const std::string label = kBytesReadLabel.text;
  if (row.compare(std::size_t(kBytesReadLabel.place.column), label.size(), label) != 0) return "";
  return row.substr(std::size_t(ValuePlace(kBytesReadLabel).column), width);
}

class DawdleRun : public tool_test::InTemporaryDirectory {
 protected:
  app::ToolResult run(const frame::Arguments& arguments) { return RunDawdle(m.machine, arguments); }
  // Every distinct text a row of the main window showed while the tool polled the keyboard.
  std::vector<std::string>& watchRow(int row) {
    m.input.onPoll = [this, row] {
      std::string text = ShownRow(m, row);
      if (seen.empty() || seen.back() != text) seen.push_back(text);
    };
    return seen;
  }
  // Types ESC and then Y at the first keyboard check of the run for which `when(check,
  // bytesRead)` holds (checks counted from 1, the bytes read as shown); `escapeCheck` then
  // holds that check's number. The run's checks are its polls from the first showing of the
  // bytes read on: every refill shows them before its first cut.
  void escapeWhen(std::function<bool(std::int64_t, std::int64_t)> when) {
    m.input.onPoll = [this, when] {
      std::string shown = ShownBytesRead(m, 10);
      if (escapeCheck != 0 || shown.find_first_not_of(' ') == std::string::npos) {
        return;
      }
      if (!when(++checks_, std::stoll(shown))) return;
      escapeCheck = checks_;
      m.input.addKeys({kEscape, CharKey('y')});
    };
  }
  MemoryMachine m;
  std::vector<std::string> seen;
  std::int64_t escapeCheck = 0;

 private:
  std::int64_t checks_ = 0;
};

TEST_F(DawdleRun, AQuestionMarkPrintsTheUsageAndEndsWithTheTuneAndNoWindow) {
  m.fillScreenWithPattern();
  std::string before = m.screenText();
  app::ToolResult result = run({"a?.voc"});
  EXPECT_EQ(m.console.lines,
            (std::vector<std::string>{"Usage: DAWDLE [SourceFile.VOC ] [TargetFile.VOC]", "", ""}));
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
    std::string row = ShownRow(m, kBytesReadRow);
    if (bytesRead.empty() || bytesRead.back() != row) bytesRead.push_back(row);
    rateRow = ShownRow(m, kSampleRateRow);
    lengthRow = ShownRow(m, kFileLengthRow);
  };

  app::ToolResult result = run({"song.voc", "out.voc"});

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
  const std::size_t valueColumn = std::size_t(ValuePlace(kBytesReadLabel).column);
  for (const std::string& row : bytesRead) values.push_back(row.substr(valueColumn, 6));
  EXPECT_EQ(values, (std::vector<std::string>{" 10272", " 20512", " 25000"}));
  EXPECT_EQ(rateRow.substr(2, 20), "Sample Rate:  11111 ");
  EXPECT_EQ(lengthRow.substr(2, 20), "File Length:  25000 ");
  EXPECT_EQ(m.speaker.notes(), tool_test::kClosingTune);
  EXPECT_EQ(m.screenText(), before);
  EXPECT_EQ(ReadFile("SONG.VOC"), tool_test::Concat(VocHeaderBytes(kTc11111, 0, 12345), sound));
}

// The target's sound data: between the header record and the terminator byte.
Bytes SoundData(const Bytes& target) { return Bytes(target.begin() + 32, target.end() - 1); }

// What the reference chunk loop writes for the sound at the time constant's sample rate.
Bytes Reference(
    const Bytes& sound, std::uint8_t timeConstant,
    const std::function<bool()>& stop = [] { return false; }) {
  int sampleRate = int(1000000.0 / (256 - timeConstant) + 0.5);
  return testing::ReferenceChunkLoopOutput(sound, NominalLength(sampleRate), stop);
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
    ASSERT_EQ(run({"in.voc", "out.voc"}).exitStatus, 0);
    Bytes data = SoundData(ReadFile("OUT.VOC"));
    ASSERT_EQ(data, Reference(sound, c.timeConstant)) << int(c.timeConstant);
    // Every segment longer than the cross-fade adds all but 98 of its samples.
    double segments = double(2 * sound.size() - data.size()) / 98.0;
    double nominal = NominalLength(int(1000000.0 / (256 - c.timeConstant) + 0.5));
    EXPECT_NEAR(double(c.soundBytes) / segments, nominal, nominal * 0.35) << int(c.timeConstant);
    EXPECT_EQ(data.back(), 0);
  }
}

TEST_F(DawdleRun, TheLastChunkHoldsWhatRemainsAndBytesReadEndsAtTheFileLength) {
  struct Case {
    std::size_t soundBytes;
    std::vector<std::string> bytesRead;
  };
  for (const Case& c : {Case{10240, {" 10272"}},
                        {10241, {" 10272", " 10273"}},
                        {0, {" 32"}},
                        {20480, {" 10272", " 20512"}}}) {
    MemoryMachine local;
    Bytes sound = Wave(c.soundBytes);
    WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), sound));
    std::vector<std::string> values;
    local.clock.onTick = local.input.onPoll = [&] {
      std::string value = ShownBytesRead(local, 6);
      value.erase(value.find_last_not_of(' ') + 1);
      if (!value.empty() && (values.empty() || values.back() != value)) values.push_back(value);
    };
    ASSERT_EQ(RunDawdle(local.machine, {"song.voc", "out.voc"}).exitStatus, 0);
    EXPECT_EQ(values, c.bytesRead) << c.soundBytes;
    EXPECT_EQ(SoundData(ReadFile("OUT.VOC")), Reference(sound, kTc11111)) << c.soundBytes;
  }
}

TEST_F(DawdleRun, AWriteThatFailsStopsTheRunAndLeavesNoTarget) {
  struct Case {
    Bytes sound;
    rlim_t limit;
  };
  // Speech, the first copy of a long silence, and its second copy read back from the target.
  for (const Case& c :
       {Case{Wave(200000), 100000}, {Bytes(300000, 127), 100000}, {Bytes(300000, 127), 400000}}) {
    WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), c.sound));
    MemoryMachine local;
    std::string shown;
    local.input.onPoll = [&] {
      shown = ShownRow(local, kBytesReadRow) + ShownRow(local, kLastRow);
    };
    app::ToolResult result;
    {
      tool_test::FileSizeLimit fullDisk(c.limit);
      result = RunDawdle(local.machine, {"song.voc", "out.voc"});
    }
    EXPECT_EQ(result.exitStatus, 3) << c.limit;
    EXPECT_EQ(result.reason.rfind("Cannot write OUT.VOC", 0), 0u) << result.reason;
    EXPECT_NE(shown.find("Cannot write OUT.VOC"), std::string::npos) << shown;
    EXPECT_FALSE(exists("OUT.VOC"));
    EXPECT_TRUE(exists("SONG.VOC"));
  }
}

TEST_F(DawdleRun, ASourceOfOneZeroSampleGivesTwoZerosAndTheTerminator) {
  WriteFile("ONE.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), {0}));
  ASSERT_EQ(run({"one.voc", "two.voc"}).exitStatus, 0);
  Bytes target = ReadFile("TWO.VOC");
  ASSERT_EQ(target.size(), 35u);
  EXPECT_EQ(Bytes(target.begin() + 27, target.end()), (Bytes{4, 0, 0, kTc11111, 0, 0, 0, 0}));
}

TEST_F(DawdleRun, ASourceWhoseLastByteLiesAbove128EndsWithEverySampleWritten) {
  Bytes sound = Wave(5000);
  sound.back() = 200;
  WriteFile("HIGH.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), sound));
  ASSERT_EQ(run({"high.voc", "out.voc"}).exitStatus, 0);
  EXPECT_EQ(SoundData(ReadFile("OUT.VOC")), Reference(sound, kTc11111));
}

TEST_F(DawdleRun, ALongSilenceBelowTheMidLevelBecomesOneSegmentWhateverItsLength) {
  Bytes sound(400000, 127);
  sound.back() = 0;
  WriteFile("QUIET.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), sound));
  ASSERT_EQ(run({"quiet.voc", "out.voc"}).exitStatus, 0);
  std::vector<std::uint8_t> expected;
  StretchSegment(sound, expected);
  EXPECT_EQ(SoundData(ReadFile("OUT.VOC")), expected);
}

TEST_F(DawdleRun, EscapeBeforeTheFirstSegmentKeepsA33ByteTargetOnYes) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Wave(3000)));
  m.input.addKeys({kEscape, CharKey('y')});
  app::ToolResult result = run({"song.voc", "out.voc"});
  Bytes target = ReadFile("OUT.VOC");
  ASSERT_EQ(target.size(), 33u);
  EXPECT_EQ(tool_test::BlockLength(target), 2u);
  EXPECT_EQ(result.exitStatus, 0);
}

// As on the terminal: the keyboard looks at the input every 16384 polls, and the ESC pressed
// while the window opened is held until its short wait shows it to be no key sequence.
TEST_F(DawdleRun, AnEscapeTypedAheadAndStillHeldStopsTheRunBeforeItsFirstSegment) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Wave(3000)));
  MemoryMachine local(16384);
  local.input.addHeldEscape(0);
  local.input.addKey(CharKey('y'));
  app::ToolResult result = RunDawdle(local.machine, {"song.voc", "out.voc"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(ReadFile("OUT.VOC").size(), 33u);
}

// A scripted run where nothing is drawn waits no tick for the opening animation, and none
// for the closing tune either unless the tune can be heard; the tune's notes are played all
// the same, and a screen that is seen keeps every wait.
TEST_F(DawdleRun, WaitsThatNobodyCanPerceiveTakeNoTicks) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Wave(3000)));
  MemoryMachine seen;
  ASSERT_EQ(RunDawdle(seen.machine, {"song.voc", "out.voc"}).exitStatus, 0);
  Bytes target = ReadFile("OUT.VOC");
  std::vector<machine::Note> unheard;
  for (machine::Note note : tool_test::kClosingTune) unheard.push_back({note.divisor, 0});
  struct Case {
    bool screenSeen;
    bool speakerHeard;
    std::uint32_t ticks;
    std::vector<machine::Note> notes;
  };
  for (const Case& c : {Case{true, false, seen.clock.now(), tool_test::kClosingTune},
                        {false, true, 6, tool_test::kClosingTune},
                        {false, false, 0, unheard}}) {
    MemoryMachine local;
    local.screenSeen = c.screenSeen;
    local.speakerHeard = c.speakerHeard;
    ASSERT_EQ(RunDawdle(local.machine, {"song.voc", "out.voc"}).exitStatus, 0);
    EXPECT_EQ(local.clock.now(), c.ticks) << c.screenSeen << c.speakerHeard;
    EXPECT_EQ(local.speaker.notes(), c.notes) << c.screenSeen << c.speakerHeard;
    EXPECT_EQ(ReadFile("OUT.VOC"), target);
  }
  EXPECT_GT(seen.clock.now(), 6u);
}

TEST_F(DawdleRun, EscapeInTheMiddleKeepsTheSegmentsWrittenSoFar) {
  Bytes sound = Wave(60000);
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), sound));
  escapeWhen([](std::int64_t check, std::int64_t) { return check == 100; });
  ASSERT_EQ(run({"song.voc", "out.voc"}).exitStatus, 0);
  Bytes target = ReadFile("OUT.VOC");
  testing::StopAtCheck stop{100};
  Bytes kept = Reference(sound, kTc11111, stop.check());
  EXPECT_EQ(SoundData(target), kept);
  EXPECT_GT(kept.size(), 40000u);  // about 99 segments of 311 samples
  EXPECT_EQ(tool_test::BlockLength(target), target.size() - 31);
  EXPECT_EQ(target.back(), 0);
}

TEST_F(DawdleRun, EscapeInsideALongSilenceKeepsOnlyTheSegmentsBeforeIt) {
  Bytes sound = tool_test::Concat(tool_test::Concat(Wave(3000), Bytes(300000, 127)), Wave(3000));
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), sound));
  escapeWhen([](std::int64_t, std::int64_t bytesRead) { return bytesRead > 200000; });
  ASSERT_EQ(run({"song.voc", "out.voc"}).exitStatus, 0);
  Bytes target = ReadFile("OUT.VOC");
  testing::StopAtCheck stop{escapeCheck};
  Bytes kept = Reference(sound, kTc11111, stop.check());
  EXPECT_EQ(SoundData(target), kept);
  EXPECT_GT(kept.size(), 2000u);  // the segments of the speech before the silence
  EXPECT_LT(kept.size(), 6000u);  // and nothing of the silence
  EXPECT_EQ(tool_test::BlockLength(target), target.size() - 31);
  EXPECT_EQ(target.back(), 0);
}

// A target above 16 MB is laid out in one pass: a long segment whose first copy crosses the
// end of the first block has its second copy read back from across the continuation header,
// and a stop inside that segment cuts back to before it (and before the header); both
// targets are the reference chunk loop's output laid out as the plain model lays it.
class LongDawdleTarget : public DawdleRun {
 protected:
  void SetUp() override {
    DawdleRun::SetUp();
    WriteFile("SONG.VOC", tool_test::Concat(header, sound));
  }
  // Runs the tool; its target must be the model's, stopped where the run was stopped.
  void expectTheModelsTarget() {
    ASSERT_EQ(run({"song.voc", "out.voc"}).exitStatus, 0);
    testing::StopAtCheck stop{escapeCheck};  // 0: never
    const Bytes output = Reference(sound, kTc11111, stop.check());
    EXPECT_GT(output.size(), std::size_t(frame::kFirstBlockSamples) - 600000);
    EXPECT_TRUE(ReadFile("OUT.VOC") == tool_test::LongTargetModel(header, output));
  }
  // About 16.6 MB of output before the long segment, just short of the first block's end.
  const Bytes sound =
      tool_test::Concat(tool_test::Concat(Wave(9900000), Bytes(400000, 127)), Wave(30000));
  const Bytes header = VocHeaderBytes(kTc11111);
};

TEST_F(LongDawdleTarget, ALongSegmentAcrossTheFirstBlocksEndIsReadBackAcrossItsHeader) {
  expectTheModelsTarget();
}

TEST_F(LongDawdleTarget, AStopInsideTheLongSegmentCutsBackToBeforeIt) {
  escapeWhen([](std::int64_t, std::int64_t bytesRead) { return bytesRead > 32 + 10200000; });
  expectTheModelsTarget();
  EXPECT_GT(escapeCheck, 0);
}

// A keyboard that asks for input only every 16384 polls, as on a terminal, still looks once
// a chunk inside sound without a rising crossing, where a check comes only once a chunk.
TEST_F(DawdleRun, EscapeInsideALongSilenceIsSeenWithinAFewChunksOnAKeyboardThatPollsRarely) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Bytes(2000000, 127)));
  MemoryMachine local(16384);
  local.input.addKey(kEscape, 5);
  local.input.addKey(CharKey('y'), 5);
  ASSERT_EQ(RunDawdle(local.machine, {"song.voc", "out.voc"}).exitStatus, 0);
  EXPECT_EQ(ReadFile("OUT.VOC").size(), 33u);
}

std::string Row(int blanks, const std::string& text) {
  return (std::string(std::size_t(blanks), ' ') + text + std::string(49, ' ')).substr(0, 49);
}

// Short names leave the start of the exit hint standing; long ones move the texts left, and
// names too long for the row are shortened in the middle: the window never scrolls.
TEST_F(DawdleRun, TheKeepPromptAndTheDeletedMessageFitOnTheLastRow) {
  struct Case {
    std::string target;
    std::string promptRow;   // interior row 11 while the prompt waits
    std::string deletedRow;  // interior row 11 during the pause after N
  };
  const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.VOC";
  const std::vector<Case> cases = {
      {"A", Row(29, "PreKeep A? (Y/N)"), Row(29, "PA Deleted.")},
      {"ABC", Row(29, "PKeep ABC? (Y/N)"), Row(29, "PABC Deleted.")},
      {"ABCDEFGHI", Row(24, "Keep ABCDEFGHI? (Y/N)"), Row(30, "ABCDEFGHI Deleted.")},
      {"ABCDEFGHIJ", Row(23, "Keep ABCDEFGHIJ? (Y/N)"), Row(29, "ABCDEFGHIJ Deleted.")},
      {"ABCDEFGHIJK", Row(22, "Keep ABCDEFGHIJK? (Y/N)"), Row(28, "ABCDEFGHIJK Deleted.")},
      {longName, Row(0, "Keep ABCDEFGHIJKLMNO...Z0123456789.VOC? (Y/N)"),
       Row(0, "ABCDEFGHIJKLMNOPQR...WXYZ0123456789.VOC Deleted.")},
  };
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Wave(3000)));
  for (const Case& c : cases) {
    MemoryMachine local;
    local.input.addKeys({kEscape, CharKey('x'), machine::key::Function(1)});
    local.input.addKey(CharKey('n'), 3);  // after the prompt has been drawn
    std::string prompt, last, above;
    local.input.onPoll = [&] {
      if (ShownRow(local, kLastRow).find("Keep") != std::string::npos) {
        prompt = ShownRow(local, kLastRow);
      }
      last = ShownRow(local, kLastRow);
      above = ShownRow(local, kBytesReadRow);
    };
    app::ToolResult result = RunDawdle(local.machine, {"song.voc", c.target});
    EXPECT_EQ(result.exitStatus, 1) << c.target;
    EXPECT_FALSE(exists(c.target)) << c.target;
    EXPECT_EQ(prompt, c.promptRow) << c.target;
    EXPECT_EQ(last, c.deletedRow) << c.target;
    EXPECT_EQ(above.substr(0, 14), "   Bytes Read:") << c.target;
  }
}

// The directory is locked while the question waits, so the target cannot be removed.
TEST_F(DawdleRun, ATargetThatCannotBeDeletedAtTheAnswerNIsNotReportedAsDeleted) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Wave(3000)));
  m.input.addKey(kEscape);
  std::string shown;
  std::optional<tool_test::AsOrdinaryUser> ordinary;
  std::filesystem::permissions(directory.root(), std::filesystem::perms(0755));
  m.input.onPoll = [&] {
    shown = ShownRow(m, kBytesReadRow) + ShownRow(m, kLastRow);
    if (shown.find("Keep") != std::string::npos && m.input.exhausted()) {
      std::filesystem::permissions(directory.root(), std::filesystem::perms(0555));
      ordinary.emplace();
      m.input.addKey(CharKey('n'));
    }
  };
  app::ToolResult result = run({"song.voc", "out.voc"});
  ordinary.reset();
  std::filesystem::permissions(directory.root(), std::filesystem::perms(0755));
  EXPECT_EQ(result.exitStatus, 3);
  EXPECT_EQ(result.reason.rfind("Cannot delete OUT.VOC", 0), 0u) << result.reason;
  EXPECT_EQ(shown.find("Deleted"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Cannot delete OUT.VOC"), std::string::npos) << shown;
}

TEST_F(DawdleRun, AYesTypedAheadAnswersThePromptAtOnce) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Wave(30000)));
  m.input.addKey(kEscape, 3);
  m.input.addKey(CharKey('y'), 3);
  ASSERT_EQ(run({"song.voc", "out.voc"}).exitStatus, 0);
  EXPECT_TRUE(exists("OUT.VOC"));
  EXPECT_TRUE(m.input.exhausted());
}

TEST_F(DawdleRun, APackedSourceIsRefusedWithItsNameAndNoTargetIsMade) {
  WriteFile("P.VOC", tool_test::Concat(VocHeaderBytes(kTc11111, 1), Wave(500)));
  std::vector<std::string>& lastRow = watchRow(kLastRow);
  app::ToolResult result = run({"p.voc", "out.voc"});
  EXPECT_EQ(result.exitStatus, 2);
  // The blanks take "Press [ESC]"; the short message leaves the label's last letter.
  EXPECT_EQ(lastRow.back(), Row(24, "P.VOC is a PACKED file.t"));
  EXPECT_FALSE(exists("OUT.VOC"));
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
  app::ToolResult result = run({"song.voc", "./Song.voc"});
  EXPECT_EQ(result.exitStatus, 0) << result.reason;
  EXPECT_EQ(ReadFile("SONG.VOC"), source);
  EXPECT_TRUE(exists("NEW.VOC"));
}

TEST_F(DawdleRun, NamesWithWildcardsDoNotPassTheExistenceTest) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Wave(300)));
  m.input.addKeys({kEscape});
  app::ToolResult result = run({"*.voc", "out.voc"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_FALSE(exists("OUT.VOC"));
}

TEST_F(DawdleRun, ATargetThatCannotBeOpenedStopsWithAMessageAndLeavesNoFile) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Wave(300)));
  std::string shown;
  m.input.onPoll = [&] { shown = ShownRow(m, kBytesReadRow) + ShownRow(m, kLastRow); };
  app::ToolResult result = run({"song.voc", "nodir/out.voc"});
  EXPECT_EQ(result.exitStatus, 3);
  EXPECT_NE(result.reason.find("NODIR/OUT.VOC"), std::string::npos) << result.reason;
  EXPECT_NE(shown.find("Cannot open NODIR/OUT.VOC"), std::string::npos) << shown;
  EXPECT_EQ(m.speaker.notes(), tool_test::kClosingTune);
}

// Each argument is one name, kept whole and matched on disk in any case; "/" begins an
// absolute path; words beginning with "-" are switches up to "--". Every run reads its
// source and writes its target, with the bytes a run on plain names gives.
TEST_F(DawdleRun, NamesAsTheShellPassesThemReachTheirFilesWhole) {
  const Bytes source = tool_test::Concat(VocHeaderBytes(kTc11111), Wave(4000));
  WriteFile("SONG.VOC", source);
  ASSERT_EQ(run({"song.voc", "expected.voc"}).exitStatus, 0);
  const Bytes expected = ReadFile("EXPECTED.VOC");
  const std::string thirtyAs(30, 'A');
  const std::string here = directory.root();
  struct Case {
    Arguments arguments;
    std::string source;     // as it is spelled on disk
    std::string target;     // as it is spelled on disk afterwards
    std::string bystander;  // a file whose name is close to the target's, left as it was
  };
  std::filesystem::create_directory("recordings");
  for (const Case& c : std::vector<Case>{
           {{"my song.voc", "my out.voc"}, "my song.voc", "MY OUT.VOC", ""},
           {{here + "/my song.voc", here + "/abs.voc"}, "my song.voc", "ABS.VOC", ""},
           {{"song.voc", "keep.voc"}, "song.voc", "keep.voc", ""},
           {{"song.voc", thirtyAs + ".VOC"}, "song.voc", thirtyAs + ".VOC", thirtyAs},
           {{"recordings/interview-2024-part1.voc", "recordings/interview-2024-part1-slow.voc"},
            "recordings/interview-2024-part1.voc",
            "recordings/INTERVIEW-2024-PART1-SLOW.VOC",
            ""},
           {{"--", "-my.voc", "-out.voc"}, "-my.voc", "-OUT.VOC", ""},
           {{"-x", "song.voc", "--quiet", "switched.voc"}, "song.voc", "SWITCHED.VOC", ""},
       }) {
    SCOPED_TRACE(c.target);
    WriteFile(c.source, source);
    WriteFile("keep.voc", {1, 2, 3});
    if (!c.bystander.empty()) WriteFile(c.bystander, {4, 5, 6});
    MemoryMachine local;
    app::ToolResult result = RunDawdle(local.machine, c.arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.reason;
    EXPECT_EQ(ReadFile(c.target), expected);
    EXPECT_EQ(ReadFile(c.source), source);
    if (!c.bystander.empty()) {
      EXPECT_EQ(ReadFile(c.bystander), Bytes({4, 5, 6}));
    }
    std::filesystem::remove(c.target);
  }
  EXPECT_EQ(ReadFile("keep.voc"), Bytes({1, 2, 3}));
  // No file came about under a name the tool made up, such as KEEP.VOC beside keep.voc.
  EXPECT_EQ(tool_test::Listing(directory.root()),
            (std::vector<std::string>{"-my.voc", thirtyAs, "EXPECTED.VOC", "SONG.VOC", "keep.voc",
                                      "my song.voc", "recordings", "song.voc"}));
}

// Names typed into the form: a path longer than the field, which scrolls to show the end of
// it, and letters beyond ASCII, which reach the disk in UTF-8 as the shell passes them.
TEST_F(DawdleRun, NamesTypedIntoTheFormReachTheirFilesWhole) {
  const Bytes source = tool_test::Concat(VocHeaderBytes(kTc11111), Wave(3000));
  std::filesystem::create_directory("recordings");
  WriteFile("recordings/interview-2024-part1.voc", source);
  WriteFile("caf\xc3\xa9.voc", source);
  struct Case {
    std::string typedSource;  // in code page 437, as the keyboard gives it
    std::string typedTarget;
    std::string shownSource;  // the source field's 30 cells once the source is typed
    std::string target;       // on disk
  };
  for (const Case& c : std::vector<Case>{
           {"recordings/interview-2024-part1.voc", "recordings/slow-interview-2024-part1.voc",
            "DINGS/INTERVIEW-2024-PART1.VOC", "recordings/SLOW-INTERVIEW-2024-PART1.VOC"},
           {"caf\x82.voc", "slow caf\x82.voc", "CAF\x82.VOC", "SLOW CAF\xc3\xa9.VOC"},
       }) {
    SCOPED_TRACE(c.target);
    MemoryMachine local;
    std::vector<std::string> shown;  // every text the source field's cells showed
    local.input.onPoll = [&] {
      const screen::Place field = ValuePlace(screen::kSourcePrompt);
      const std::string cells =
          ShownRow(local, field.row).substr(field.column, screen::kNameFieldCells);
      if (shown.empty() || shown.back() != cells) shown.push_back(cells);
    };
    local.input.addText(c.typedSource);
    local.input.addKey(kEnter, 3);  // the form waits a few polls with the source typed
    local.input.addText(c.typedTarget + "\r");
    app::ToolResult result = RunDawdle(local.machine, {});
    ASSERT_EQ(result.exitStatus, 0) << result.reason;
    const std::string view = (c.shownSource + std::string(30, ' ')).substr(0, 30);
    EXPECT_NE(std::find(shown.begin(), shown.end(), view), shown.end());
    EXPECT_GT(ReadFile(c.target).size(), source.size());
  }
}

// The field shows "??.VOC" for a name in characters the screen lacks; the name itself is
// used while the field is not edited, and the text the field shows once it is.
TEST_F(DawdleRun, ANameTheScreenCannotShowIsUsedAsGivenUntilItsFieldIsEdited) {
  const std::string name = "\xe6\x97\xa5\xe6\x9c\xac.voc";
  WriteFile(name, tool_test::Concat(VocHeaderBytes(kTc11111), Wave(3000)));
  struct Case {
    std::vector<machine::KeyCode> keys;  // then the target, typed
    int exitStatus;
    std::string reason;
  };
  for (const Case& c : std::vector<Case>{
           {{kEnter}, 0, ""},
           {{machine::key::kHome, machine::key::kDelete, kEnter},
            4,
            "the input ended while a key was awaited; the source ?.VOC does not exist"}}) {
    MemoryMachine local;
    local.input.addKeys(c.keys);
    local.input.addText("out.voc\r");
    app::ToolResult result = RunDawdle(local.machine, {name});
    EXPECT_EQ(result.exitStatus, c.exitStatus);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_EQ(exists("OUT.VOC"), c.exitStatus == 0);
    std::filesystem::remove("OUT.VOC");
  }
}

TEST_F(DawdleRun, EscapeInTheFormEndsWithoutTouchingAnyFile) {
  m.input.addKeys({kEscape});
  app::ToolResult result = run({});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_TRUE(std::filesystem::is_empty(directory.root()));
  EXPECT_EQ(m.speaker.notes(), tool_test::kClosingTune);
}

TEST_F(DawdleRun, InputThatEndsWhileAKeyIsAwaitedEndsTheTool) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc11111), Wave(300)));
  m.input.addText("song.voc");
  app::ToolResult result = run({});
  EXPECT_EQ(result.exitStatus, 4);
  EXPECT_EQ(m.speaker.notes(), tool_test::kClosingTune);
}

TEST(DawdleScreen, TheFormMatchesItsGoldenScreens) {
  screen::testing::ExpectGoldenScreens(DawdleProfile().look, "dawdle_form");
}

}  // namespace
}  // namespace slowdown
