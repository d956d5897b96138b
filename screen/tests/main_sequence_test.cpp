// The steps both tools share, driven with a run of the test's own: the usage and version
// switches, why a scripted input that ends at the form came to end there, how an unexpected
// failure inside a run ends, and that a failed target open keeps its reason.
#include "screen/main_sequence.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "tests/support/tool_fixture.h"

namespace screen {
namespace {

class MainSequence : public tool_test::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    tool_test::WriteFile("SONG.VOC", tool_test::Concat(tool_test::VocHeaderBytes(166),
                                                       tool_test::Wave(500)));
  }
  machine::MemoryMachine m;
};

TEST_F(MainSequence, HelpAndVersionPrintTheirLineAndEndWithTheTuneAndNoWindow) {
  struct Case {
    frame::Tool tool;
    frame::Arguments arguments;
    std::vector<std::string> lines;
  };
  const std::vector<std::string> dawdleUsage = {
      "Usage: DAWDLE [SourceFile.VOC ] [TargetFile.VOC]", "", ""};
  const std::vector<std::string> repriseUsage = {
      "Usage: REPRISE [SourceFile.VOC ] [TargetFile.VOC]", "", ""};
  for (const Case& c : std::vector<Case>{
           {frame::Tool::kDawdle, {"-h"}, dawdleUsage},
           {frame::Tool::kReprise, {"song.voc", "--help"}, repriseUsage},
           {frame::Tool::kDawdle, {"--version"}, {"Lentando! V. 1.0"}},
           {frame::Tool::kReprise, {"song.voc", "out.voc", "--version"}, {"Repetita V. 1.0"}},
       }) {
    SCOPED_TRACE(c.arguments.back());
    machine::MemoryMachine local;
    local.fillScreenWithPattern();
    const std::string before = local.screenText();
    ToolResult result = RunTool(local.machine, c.tool, c.arguments, ToolSteps{});
    EXPECT_EQ(result.exitStatus, kExitTargetKept);
    EXPECT_EQ(local.console.lines, c.lines);
    EXPECT_EQ(local.speaker.notes(), tool_test::kClosingTune);
    EXPECT_EQ(local.screenText(), before);
    EXPECT_FALSE(Exists("OUT.VOC"));
  }
}

// A script that ends while the form waits learns why the form came back, and only then.
TEST_F(MainSequence, InputThatEndsAtARefusedFormSaysWhyTheFormCameBack) {
  const std::string ended = "the input ended while a key was awaited";
  struct Case {
    frame::Tool tool;
    frame::Arguments arguments;
    std::string keys;
    std::string reason;
  };
  for (const Case& c : std::vector<Case>{
           {frame::Tool::kDawdle, {"missing.voc", "out.voc"}, "",
            ended + "; the source MISSING.VOC does not exist"},
           {frame::Tool::kReprise, {"missing", "out.voc"}, "\r",
            ended + "; the source MISSING does not exist"},
           {frame::Tool::kDawdle, {"song.voc", "./Song.voc"}, "",
            ended + "; the source SONG.VOC and the target ./SONG.VOC are the same file"},
           {frame::Tool::kReprise, {"song.voc"}, "\r\r", ended + "; no target name was given"},
           {frame::Tool::kDawdle, {}, "\tout.voc\r", ended + "; no source name was given"},
           {frame::Tool::kDawdle, {"song.voc"}, "", ended},
           {frame::Tool::kReprise, {"missing.voc", "out.voc"}, "song.voc\r\r", ended},
       }) {
    SCOPED_TRACE(c.reason);
    machine::MemoryMachine local;
    local.input.addText(c.keys);
    ToolSteps steps;
    // A step after the form that waits for a key, as REPRISE's delay entry does.
    steps.afterForm = [](ToolSession& session) {
      session.machine.keyboard.idleForKey(std::chrono::microseconds(0));
    };
    ToolResult result = RunTool(local.machine, c.tool, c.arguments, steps);
    EXPECT_EQ(result.exitStatus, kExitInputEnded);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_FALSE(Exists("OUT.VOC"));
  }
}

TEST_F(MainSequence, AnUnexpectedFailureInARunEndsCleanlyWithoutATarget) {
  ToolSteps steps;
  steps.run = [](ToolSession& session, const frame::VocHeader& header, std::int32_t) {
    frame::WriteVocHeader(session.files.target, header);
    throw std::length_error("no room");
    return RunOutcome{};
  };
  m.fillScreenWithPattern();
  std::string before = m.screenText();
  ToolResult result = RunTool(m.machine, frame::Tool::kDawdle, {"song.voc", "out.voc"}, steps);
  EXPECT_EQ(result.exitStatus, kExitInternalError);
  EXPECT_EQ(result.reason, "internal error: no room");
  EXPECT_FALSE(Exists("OUT.VOC"));
  EXPECT_EQ(m.speaker.notes(), tool_test::kClosingTune);
  EXPECT_EQ(m.screenText(), before);
}

TEST_F(MainSequence, ATargetThatCannotBeOpenedIsReportedWithItsOwnReason) {
  ToolSteps steps;
  steps.run = [](ToolSession&, const frame::VocHeader&, std::int32_t) { return RunOutcome{}; };
  std::string lastRows;
  m.input.onPoll = [&] { lastRows = tool_test::InteriorRow(m, 10) + "|" + tool_test::InteriorRow(m, 11); };
  ToolResult result =
      RunTool(m.machine, frame::Tool::kDawdle, {"song.voc", "nodir/out.voc"}, steps);
  EXPECT_EQ(result.exitStatus, kExitFileError);
  EXPECT_EQ(result.reason, "Cannot open NODIR/OUT.VOC: No such file or directory");
  // The screen shows what fits on the last row; the window does not scroll.
  EXPECT_EQ(lastRows, "   Bytes Read:                                   |"
                      "Cannot open NODIR/OUT.VOC: No such file or direc ");
}

}  // namespace
}  // namespace screen
