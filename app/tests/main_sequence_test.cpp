// The steps both tools share, driven by profiles and runs of the test's own: the usage and version
// switches, why a scripted input that ends at the form came to end there, how an unexpected
// failure inside a run ends, that a failed target open keeps its reason, which endings say
// why on standard error, the status of an ending that is itself cut short, that the target
// is marked unfinished exactly while it is, and the refusal of a terminal that cannot draw.
#include "app/main_sequence.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>

#include "frame/tunes.h"
#include "machine/terminal_unusable.h"
#include "machine/unfinished_file.h"
#include "screen/kit/tests/kit_test_support.h"
#include "screen/tests/test_look.h"
#include "tests/support/tool_fixture.h"

namespace app {
namespace {

using screen::testing::kTestLook;

// Two profiles of the tests' own, one for each way the tools take names: one takes two names
// from the command line without editing and any existing source; the other always shows the
// form, takes only visible sources and tries ".VOC" on a name without a dot, and has a value
// switch.
constexpr std::array<frame::ValueSwitch, 1> kLevel = {{{"--level", "N", 2, "a level"}}};
const ToolProfile kTaking{.programName = "taker",
                          .commandLine = {"TAKER", frame::AnyFileExists, ""},
                          .look = kTestLook,
                          .skipsFilledForm = true,
                          .stepsAfterForm = nullptr};
const ToolProfile kAsking{.programName = "asker",
                          .commandLine = {"ASKER", frame::VisibleFileExists, ".VOC", kLevel},
                          .look = kTestLook,
                          .skipsFilledForm = false,
                          .stepsAfterForm = nullptr};

// The tool's profile with the test's own run in place of the tool's steps after the form.
ToolProfile WithRun(const ToolProfile& tool, ToolRun run) {
  ToolProfile profile = tool;
  profile.stepsAfterForm = [run](ToolSession&) { return run; };
  return profile;
}

// What a run of no samples writes: the header record and the terminator.
void WriteEmptyTarget(ToolSession& session, const frame::VocHeader& header) {
  frame::WriteVocHeader(session.files.target.handle(), header);
  frame::WriteTerminator(session.files.target.handle());
}

class MainSequence : public tool_test::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    tool_test::WriteFile("SONG.VOC",
                         tool_test::Concat(tool_test::VocHeaderBytes(166), tool_test::Wave(500)));
  }
  machine::MemoryMachine m;
};

// The help's switch lines, as the tool's own value switches and its manual change them.
std::vector<std::string> HelpLines(const ToolProfile& tool) {
  machine::RecordingConsole console;
  frame::PrintHelp(console, tool.commandLine, tool.programName);
  return console.lines;
}

TEST_F(MainSequence, HelpAndVersionPrintTheirLinesAndEndWithTheTuneAndNoWindow) {
  struct Case {
    const ToolProfile* tool;
    frame::Arguments arguments;
    std::vector<std::string> lines;
  };
  const std::vector<std::string> askerUsage = {"Usage: ASKER [SourceFile.VOC ] [TargetFile.VOC]",
                                               "", ""};
  ASSERT_EQ(HelpLines(kTaking).size(), 3u + 4u + 2u);
  ASSERT_EQ(HelpLines(kAsking).size(), 3u + 5u + 2u);
  for (const Case& c : std::vector<Case>{
           {&kTaking, {"-h"}, HelpLines(kTaking)},
           {&kAsking, {"song.voc", "--help"}, HelpLines(kAsking)},
           {&kAsking, {"song.voc", "--help", "a?"}, HelpLines(kAsking)},
           {&kAsking, {"song.voc", "?"}, askerUsage},
           {&kAsking, {"--level", "?"}, askerUsage},
           {&kAsking, {"--level", "x", "-h"}, HelpLines(kAsking)},
           {&kTaking, {"--version"}, {"Test Tool V. 9"}},
           {&kAsking, {"song.voc", "out.voc", "--version"}, {"Test Tool V. 9"}},
           {&kAsking, {"--level=x", "--version"}, {"Test Tool V. 9"}},
       }) {
    SCOPED_TRACE(c.arguments.back());
    machine::MemoryMachine local;
    local.fillScreenWithPattern();
    const std::string before = local.screenText();
    ToolResult result = RunTool(local.machine, *c.tool, c.arguments);
    EXPECT_EQ(result.exitStatus, kExitTargetKept);
    EXPECT_EQ(local.console.lines, c.lines);
    EXPECT_EQ(local.speaker.notes(), tool_test::kClosingTune);
    EXPECT_EQ(local.screenText(), before);
    EXPECT_FALSE(exists("OUT.VOC"));
  }
}

// A value the switch's field could not hold ends the tool before anything is drawn or any
// file touched, with its own status and the reason.
TEST_F(MainSequence, AValueItsFieldCouldNotHoldIsRefusedBeforeAnythingIsDrawn) {
  for (const frame::Arguments& arguments : std::vector<frame::Arguments>{
           {"song.voc", "out.voc", "--level", "100"},
           {"--level=", "song.voc", "out.voc"},
           {"song.voc", "out.voc", "--level"},
       }) {
    SCOPED_TRACE(arguments.back());
    machine::MemoryMachine local;
    local.fillScreenWithPattern();
    const screen::testing::Snapshot before = screen::testing::TakeSnapshot(local);
    local.input.addText("\r\r");
    ToolResult result = RunTool(local.machine, kAsking, arguments);
    EXPECT_EQ(result.exitStatus, kExitBadValue);
    EXPECT_EQ(result.reason, frame::ReadCommandLine(kAsking.commandLine, arguments).refusedValue);
    EXPECT_NE(result.reason, "");
    EXPECT_TRUE(screen::testing::TakeSnapshot(local) == before) << "something was drawn";
    EXPECT_EQ(local.input.polls(), 0u);
    EXPECT_EQ(local.speaker.notes(), tool_test::kClosingTune);
    EXPECT_EQ(tool_test::Listing("."), std::vector<std::string>{"SONG.VOC"});
  }
}

// With the quiet switch no ending plays the closing tune, and none waits for it: each
// ending takes exactly the tune's ticks less than it takes without the switch.
TEST_F(MainSequence, TheQuietSwitchLeavesTheTuneOutOfEveryEnding) {
  using machine::key::kEscape;
  const ToolRun run = [](ToolSession& session, const frame::VocHeader& header, std::int32_t) {
    WriteEmptyTarget(session, header);
    return RunOutcome{};
  };
  struct Case {
    const char* name;
    const ToolProfile* tool;
    frame::Arguments arguments;
    std::vector<machine::KeyCode> keys;
    int status;
  };
  const ToolProfile taking = WithRun(kTaking, run);
  const std::vector<Case> cases = {
      {"usage", &kTaking, {"?"}, {}, kExitTargetKept},
      {"help", &kAsking, {"--help"}, {}, kExitTargetKept},
      {"version", &kTaking, {"--version"}, {}, kExitTargetKept},
      {"a refused value", &kAsking, {"--level=x"}, {}, kExitBadValue},
      {"ESC in the form", &kTaking, {}, {kEscape}, kExitNoTarget},
      {"a kept target", &taking, {"song.voc", "out.voc"}, {}, kExitTargetKept},
      {"a file error", &taking, {"song.voc", "nodir/out.voc"}, {}, kExitFileError},
      {"the input ended", &kTaking, {}, {}, kExitInputEnded},
  };
  machine::MemoryMachine tuneOnly;
  frame::PlayTune(tuneOnly.speaker, tuneOnly.machine.clock, 9);
  const std::uint32_t tuneTicks = tuneOnly.clock.now();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint32_t ticks[2];
    for (const bool quiet : {false, true}) {
      machine::MemoryMachine local;
      local.input.addKeys(c.keys);
      frame::Arguments arguments = c.arguments;
      if (quiet) arguments.insert(arguments.begin(), "--quiet");
      ToolResult result = RunTool(local.machine, *c.tool, arguments);
      EXPECT_EQ(result.exitStatus, c.status);
      EXPECT_EQ(local.speaker.notes().empty(), quiet);
      ticks[quiet] = local.clock.now();
      std::filesystem::remove("OUT.VOC");
    }
    EXPECT_EQ(ticks[false] - ticks[true], tuneTicks);
  }
}

// A script that ends while the form waits learns why the form came back, and only then.
TEST_F(MainSequence, InputThatEndsAtARefusedFormSaysWhyTheFormCameBack) {
  const std::string ended = "the input ended while a key was awaited";
  struct Case {
    const ToolProfile* tool;
    frame::Arguments arguments;
    std::string keys;
    std::string reason;
  };
  for (const Case& c : std::vector<Case>{
           {&kTaking,
            {"missing.voc", "out.voc"},
            "",
            ended + "; the source MISSING.VOC does not exist"},
           {&kAsking, {"missing", "out.voc"}, "\r", ended + "; the source MISSING does not exist"},
           // The field emptied for a source that does not exist, sent back empty, still
           // means that source.
           {&kAsking,
            {"missing", "out.voc"},
            "\r\r",
            ended + "; the source MISSING does not exist"},
           {&kAsking,
            {},
            "gone.voc\rout.voc\r\r\r",
            ended + "; the source GONE.VOC does not exist"},
           {&kTaking,
            {"song.voc", "./Song.voc"},
            "",
            ended + "; the source SONG.VOC and the target ./SONG.VOC are the same file"},
           {&kAsking, {"song.voc"}, "\r\r", ended + "; no target name was given"},
           {&kTaking, {}, "\tout.voc\r", ended + "; no source name was given"},
           {&kTaking, {"song.voc"}, "", ended},
           {&kAsking, {"missing.voc", "out.voc"}, "song.voc\r\r", ended},
       }) {
    SCOPED_TRACE(c.reason);
    machine::MemoryMachine local;
    local.input.addText(c.keys);
    ToolProfile profile = *c.tool;
    // A step after the form that waits for a key, as REPRISE's delay entry does.
    profile.stepsAfterForm = [](ToolSession& session) -> ToolRun {
      session.machine.keyboard.idleForKey(std::chrono::microseconds(0));
      return nullptr;
    };
    ToolResult result = RunTool(local.machine, profile, c.arguments);
    EXPECT_EQ(result.exitStatus, kExitInputEnded);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_FALSE(exists("OUT.VOC"));
  }
}

TEST_F(MainSequence, AnUnexpectedFailureInARunEndsCleanlyWithoutATarget) {
  const ToolRun run = [](ToolSession& session, const frame::VocHeader& header, std::int32_t) {
    frame::WriteVocHeader(session.files.target.handle(), header);
    throw std::length_error("no room");
    return RunOutcome{};
  };
  m.fillScreenWithPattern();
  std::string before = m.screenText();
  ToolResult result = RunTool(m.machine, WithRun(kTaking, run), {"song.voc", "out.voc"});
  EXPECT_EQ(result.exitStatus, kExitInternalError);
  EXPECT_EQ(result.reason, "internal error: no room");
  EXPECT_FALSE(exists("OUT.VOC"));
  EXPECT_EQ(m.speaker.notes(), tool_test::kClosingTune);
  EXPECT_EQ(m.screenText(), before);
}

TEST_F(MainSequence, ATargetThatCannotBeOpenedIsReportedWithItsOwnReason) {
  const ToolRun run = [](ToolSession&, const frame::VocHeader&, std::int32_t) {
    return RunOutcome{};
  };
  std::string lastRows;
  m.input.onPoll = [&] {
    const screen::ToolLayout& layout = kTaking.look.layout;
    const int lastRow = LastInteriorRow(layout);
    lastRows = tool_test::InteriorRow(m, layout, lastRow - 1) + "|" +
               tool_test::InteriorRow(m, layout, lastRow);
  };
  ToolResult result = RunTool(m.machine, WithRun(kTaking, run), {"song.voc", "nodir/out.voc"});
  EXPECT_EQ(result.exitStatus, kExitFileError);
  EXPECT_EQ(result.reason, "Cannot open NODIR/OUT.VOC: No such file or directory");
  // The screen shows what fits on the last row; the window does not scroll.
  EXPECT_EQ(lastRows,
            "                                                 |"
            "Cannot open NODIR/OUT.VOC: No such file or direc ");
}

// The endings the user chose say nothing (their statuses tell them apart); errors say why.
TEST_F(MainSequence, OnlyErrorsComeWithAReason) {
  using machine::CharKey;
  using machine::key::kEscape;
  struct Case {
    const char* name;
    frame::Arguments commandText;
    std::vector<machine::KeyCode> keys;
    RunOutcome outcome;  // what the run hands back
    int status;
    bool reasonGiven;
  };
  const RunOutcome stopped{true, ""};
  const std::vector<Case> cases = {
      {"ESC in the form", {}, {kEscape}, {}, kExitNoTarget, false},
      {"N at the keep question",
       {"song.voc", "out.voc"},
       {CharKey('n')},
       stopped,
       kExitNoTarget,
       false},
      {"Y at the keep question",
       {"song.voc", "out.voc"},
       {CharKey('y')},
       stopped,
       kExitTargetKept,
       false},
      {"the input ended", {}, {}, {}, kExitInputEnded, true},
      {"a file error",
       {"song.voc", "out.voc"},
       {},
       {false, "Cannot read SONG.VOC: gone"},
       kExitFileError,
       true},
  };
  for (const Case& c : cases) {
    machine::MemoryMachine local;
    local.input.addKeys(c.keys);
    const ToolRun run = [&](ToolSession& session, const frame::VocHeader& header, std::int32_t) {
      WriteEmptyTarget(session, header);
      return c.outcome;
    };
    ToolResult result = RunTool(local.machine, WithRun(kTaking, run), c.commandText);
    EXPECT_EQ(result.exitStatus, c.status) << c.name;
    EXPECT_EQ(!result.reason.empty(), c.reasonGiven) << c.name << ": " << result.reason;
  }
}

// A stop signal ends with 128 + its number and no reason, wherever it arrives: in the run,
// or during the end sequence of another ending (the closing tune after the input ended or
// after an internal error).
TEST_F(MainSequence, ASignalEndsWithItsOwnStatusEvenDuringAnotherEnding) {
  struct Case {
    const char* name;
    frame::Arguments commandText;
    bool failInRun;
  };
  for (const Case& c : {Case{"in the run", {"song.voc", "out.voc"}, false},
                        {"after the input ended", {}, false},
                        {"after an internal error", {"song.voc", "out.voc"}, true}}) {
    machine::MemoryMachine local;
    bool ending = false;
    const ToolRun run = [&](ToolSession& session, const frame::VocHeader& header, std::int32_t) {
      frame::WriteVocHeader(session.files.target.handle(), header);
      ending = true;
      if (c.failInRun) throw std::runtime_error("broken");
      throw machine::Interrupted(15);
      return RunOutcome{};
    };
    local.clock.onTick = [&] {
      if (c.commandText.empty() && local.input.exhausted()) ending = true;
      if (ending && local.speaker.isOn()) {
        ending = false;
        throw machine::Interrupted(15);
      }
    };
    ToolResult result = RunTool(local.machine, WithRun(kTaking, run), c.commandText);
    EXPECT_EQ(result.exitStatus, kExitSignalBase + 15) << c.name;
    EXPECT_EQ(result.reason, "") << c.name;
    EXPECT_FALSE(exists("OUT.VOC")) << c.name;
  }
}

TEST_F(MainSequence, RunningOutOfMemoryIsAnInternalError) {
  const ToolRun run = [](ToolSession&, const frame::VocHeader&, std::int32_t) -> RunOutcome {
    throw std::bad_alloc();
  };
  ToolResult result = RunTool(m.machine, WithRun(kTaking, run), {"song.voc", "out.voc"});
  EXPECT_EQ(result.exitStatus, kExitInternalError);
  EXPECT_EQ(result.reason, "internal error: out of memory");
}

TEST_F(MainSequence, TheTargetIsMarkedUnfinishedFromItsCreationUntilEveryEnding) {
  struct Case {
    const char* ending;
    std::function<RunOutcome()> run;
    char keepAnswer;  // the key for the keep prompt, or 0
    int status;
    bool targetLeft;
  };
  const Case cases[] = {
      {"finished", [] { return RunOutcome{}; }, 0, kExitTargetKept, true},
      {"stopped and kept",
       [] {
         return RunOutcome{true, ""};
       },
       'y', kExitTargetKept, true},
      {"stopped and deleted",
       [] {
         return RunOutcome{true, ""};
       },
       'n', kExitNoTarget, false},
      {"file error",
       [] {
         return RunOutcome{false, "Cannot write OUT.VOC"};
       },
       0, kExitFileError, false},
      {"signal", []() -> RunOutcome { throw machine::Interrupted(15); }, 0, 143, false},
      {"internal error", []() -> RunOutcome { throw std::bad_alloc(); }, 0, kExitInternalError,
       false},
  };
  for (const Case& c : cases) {
    machine::MemoryMachine local;
    if (c.keepAnswer) local.input.addKey(machine::CharKey(c.keepAnswer));
    bool markedDuringRun = false;
    const ToolRun run = [&](ToolSession& session, const frame::VocHeader& header, std::int32_t) {
      markedDuringRun = std::filesystem::equivalent(machine::UnfinishedFile(), "OUT.VOC");
      WriteEmptyTarget(session, header);
      return c.run();
    };
    ToolResult result = RunTool(local.machine, WithRun(kTaking, run), {"song.voc", "out.voc"});
    EXPECT_TRUE(markedDuringRun) << c.ending;
    EXPECT_EQ(machine::UnfinishedFile(), "") << c.ending;
    EXPECT_EQ(result.exitStatus, c.status) << c.ending;
    EXPECT_EQ(exists("OUT.VOC"), c.targetLeft) << c.ending;
    std::filesystem::remove("OUT.VOC");
  }
}

TEST_F(MainSequence, ARefusedPackedSourceLeavesNoTargetAndNothingMarked) {
  tool_test::WriteFile("PACKED.VOC", tool_test::VocHeaderBytes(166, 1));
  const ToolRun run = [](ToolSession&, const frame::VocHeader&, std::int32_t) {
    return RunOutcome{};
  };
  ToolResult result = RunTool(m.machine, WithRun(kTaking, run), {"packed.voc", "out.voc"});
  EXPECT_EQ(result.exitStatus, kExitRefused);
  EXPECT_FALSE(exists("OUT.VOC"));
  EXPECT_EQ(machine::UnfinishedFile(), "");
}

TEST_F(MainSequence, ATerminalThatCannotDrawIsRefusedBeforeAnyFileIsTouched) {
  auto refuse = [] { throw machine::TerminalUnusable("the terminal type TERM=dumb cannot"); };
  m.clock.onTick = refuse;
  m.input.onPoll = refuse;
  const ToolRun run = [](ToolSession&, const frame::VocHeader&, std::int32_t) {
    return RunOutcome{};
  };
  ToolResult result = RunTool(m.machine, WithRun(kTaking, run), {"song.voc", "out.voc"});
  EXPECT_EQ(result.exitStatus, kExitTerminalUnusable);
  EXPECT_EQ(result.reason, "the terminal type TERM=dumb cannot");
  EXPECT_FALSE(exists("OUT.VOC"));
  EXPECT_TRUE(m.speaker.notes().empty());
}

}  // namespace
}  // namespace app
