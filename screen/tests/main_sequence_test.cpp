// The steps both tools share, driven with a run of the test's own: how an unexpected
// failure inside a run ends, and that a failed target open keeps its reason.
#include "screen/main_sequence.h"

#include <gtest/gtest.h>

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
