// The command line of both tools: help, word slots, switches and the source's existence test.
#include "frame/command_line.h"

#include "frame/tests/temp_directory.h"
#include "machine/memory/memory_machine.h"

namespace frame {
namespace {

using testing::WriteFile;

constexpr Tool kDawdle = Tool::kDawdle;
constexpr Tool kReprise = Tool::kReprise;

// The files the command texts name, in lower case on disk.
class CommandLine : public testing::InTempDirectory {
 protected:
  void SetUp() override {
    InTempDirectory::SetUp();
    for (const char* name : {"song.voc", ".hidden.voc", "other.voc", kLongName}) {
      WriteFile(name, "x");
    }
  }
  // 64 characters: FileFind takes it, the window kit's query does not.
  static constexpr const char* kLongName =
      "a-very-long-recording-name-of-exactly-sixty-four-characters-.voc";
};

TEST_F(CommandLine, TakesHelpNamesAndSwitchesAsBothToolsDo) {
  static_assert(std::char_traits<char>::length(kLongName) == 64);
  const std::string longUpper = "A-VERY-LONG-RECORDING-NAME-OF-EXACTLY-SIXTY-FOUR-CHARACTERS-.VOC";
  struct Case {
    std::vector<Tool> tools;
    std::string text;
    bool help;
    std::string source;
    std::string target;
  };
  const std::vector<Tool> both = {kDawdle, kReprise};
  for (const Case& c : std::vector<Case>{
           {both, "", false, "", ""},
           {both, "song.voc out.voc", false, "SONG.VOC", "OUT.VOC"},
           {both, "a?.voc", true, "", ""},
           {both, "song.voc out.voc /?", true, "", ""},
           {both, "/x song.voc out.voc", false, "SONG.VOC", "OUT.VOC"},
           {both, "/a /b song.voc", false, "SONG.VOC", ""},
           {both, "song.voc /x out.voc", false, "SONG.VOC", "/X"},
           {both, "song.voc out.voc /x", false, "SONG.VOC", "OUT.VOC"},
           {both, "other.voc song.voc out.voc", false, "OTHER.VOC", "SONG.VOC"},
           {both, "a.voc b.voc c.voc", false, "", "B.VOC"},
           {both, "song.voc\tout.voc", false, "SONG.VOC", "OUT.VOC"},
           {both, " \t song.voc  \t  out.voc \t", false, "SONG.VOC", "OUT.VOC"},
           {both, "*.voc out.voc", false, "", "OUT.VOC"},
           {both, "missing.voc", false, "", ""},
           {{kReprise}, "song out.voc", false, "SONG.VOC", "OUT.VOC"},
           {{kDawdle}, "song out.voc", false, "", "OUT.VOC"},
           {{kReprise}, "song.wav out.voc", false, "", "OUT.VOC"},
           {{kReprise}, "./song out.voc", false, "", "OUT.VOC"},
           {{kDawdle}, ".hidden.voc out", false, ".HIDDEN.VOC", "OUT"},
           {{kReprise}, ".hidden.voc out", false, "", "OUT"},
           {{kDawdle}, kLongName, false, longUpper, ""},
           {{kReprise}, kLongName, false, "", ""},
       }) {
    for (Tool tool : c.tools) {
      StartNames names = ReadCommandLine(tool, c.text);
      SCOPED_TRACE(c.text + (tool == kDawdle ? " (DAWDLE)" : " (REPRISE)"));
      EXPECT_EQ(names.helpRequested, c.help);
      EXPECT_EQ(names.sourceName, c.source);
      EXPECT_EQ(names.targetName, c.target);
    }
  }
}

TEST(CommandText, JoinsTheWordsAfterTheProgramNameWithSingleBlanks) {
  std::string words[] = {"dawdle", "Song.voc", "out.voc"};
  char* argv[] = {words[0].data(), words[1].data(), words[2].data()};
  EXPECT_EQ(CommandTextFrom(3, argv), "Song.voc out.voc");
  EXPECT_EQ(CommandTextFrom(1, argv), "");
}

TEST(Usage, PrintsTheToolsUsageLineThenTwoEmptyLines) {
  struct Case {
    Tool tool;
    const char* line;
  };
  for (Case c : {Case{kDawdle, "Usage: DAWDLE [SourceFile.VOC ] [TargetFile.VOC]"},
                 {kReprise, "Usage: REPRISE [SourceFile.VOC ] [TargetFile.VOC]"}}) {
    machine::RecordingConsole console;
    PrintUsage(console, c.tool);
    EXPECT_EQ(console.lines, (std::vector<std::string>{c.line, "", ""}));
    EXPECT_EQ(UsageLine(c.tool), c.line);
  }
}

}  // namespace
}  // namespace frame
