// The command line of both tools: help, word slots, switches and the source's existence test.
#include "frame/command_line.h"

#include "frame/tests/file_helpers.h"
#include "machine/cp437.h"
#include "machine/memory/memory_machine.h"

namespace frame {
namespace {

using testing::WriteFile;

// The two kinds of rules the tools have: every file counts and no extension is tried, or
// only visible files count and ".VOC" is tried.
constexpr CommandLineRules kAnyFile{"ANYFILE", AnyFileExists, ""};
constexpr CommandLineRules kVisibleVoc{"VISIBLEVOC", VisibleFileExists, ".VOC"};

// The files the arguments name, in lower case on disk.
class CommandLine : public tool_test::InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    std::filesystem::create_directories("sub dir");
    for (const char* name : {"song.voc", ".hidden.voc", "other.voc", "my song.voc",
                             "sub dir/deep.voc", "-dash.voc", "caf\xc3\xa9.voc", kLongName}) {
      WriteFile(name, "x");
    }
  }
  // 64 characters: longer than the window kit's query once took.
  static constexpr const char* kLongName =
      "a-very-long-recording-name-of-exactly-sixty-four-characters-.voc";
};

TEST_F(CommandLine, TakesHelpNamesAndSwitchesAsBothToolsDo) {
  static_assert(std::char_traits<char>::length(kLongName) == 64);
  const std::string longUpper = "A-VERY-LONG-RECORDING-NAME-OF-EXACTLY-SIXTY-FOUR-CHARACTERS-.VOC";
  const std::string absolute = directory.path("song.voc");
  struct Case {
    std::vector<const CommandLineRules*> rules;
    Arguments arguments;
    bool help;
    std::string source;
    std::string target;
  };
  const std::vector<const CommandLineRules*> both = {&kAnyFile, &kVisibleVoc};
  for (const Case& c : std::vector<Case>{
           {both, {}, false, "", ""},
           {both, {"song.voc", "out.voc"}, false, "SONG.VOC", "OUT.VOC"},
           {both, {"a?.voc"}, true, "", ""},
           {both, {"song.voc", "out.voc", "/?"}, true, "", ""},
           {both, {"--", "what?"}, true, "", ""},
           {both, {"-h"}, true, "", ""},
           {both, {"song.voc", "out.voc", "--help"}, true, "", ""},
           {both, {"--version", "--help"}, true, "", ""},
           {both, {"-H", "song.voc"}, false, "SONG.VOC", ""},
           {both, {"-x", "song.voc", "out.voc"}, false, "SONG.VOC", "OUT.VOC"},
           {both, {"song.voc", "-x", "--verbose", "-", "out.voc"}, false, "SONG.VOC", "OUT.VOC"},
           {both, {"song.voc", "out.voc", "-x"}, false, "SONG.VOC", "OUT.VOC"},
           {both, {"--", "-dash.voc", "-h"}, false, "-DASH.VOC", "-H"},
           {both, {"song.voc", "--", "--version"}, false, "SONG.VOC", "--VERSION"},
           {both, {"-h", "--"}, true, "", ""},
           {both, {"--", "--", "--"}, false, "", "--"},
           {both, {"/x", "song.voc", "out.voc"}, false, "", "SONG.VOC"},
           {both, {absolute, "/tmp/out.voc"}, false, machine::UpperCase(absolute), "/TMP/OUT.VOC"},
           {both, {"my song.voc", "new song.voc"}, false, "MY SONG.VOC", "NEW SONG.VOC"},
           {both, {"sub dir/deep.voc", "a\tb"}, false, "SUB DIR/DEEP.VOC", "A\tB"},
           {both, {"", "out.voc"}, false, "", "OUT.VOC"},
           {both, {"other.voc", "song.voc", "out.voc"}, false, "OTHER.VOC", "SONG.VOC"},
           {both, {"a.voc", "b.voc", "c.voc"}, false, "", "B.VOC"},
           {both, {"*.voc", "out.voc"}, false, "", "OUT.VOC"},
           {both, {"missing.voc"}, false, "", ""},
           {both, {"caf\xc3\xa9.voc"}, false, "CAF\xc3\xa9.VOC", ""},
           {both, {kLongName}, false, longUpper, ""},
           {{&kVisibleVoc}, {"song", "out.voc"}, false, "SONG.VOC", "OUT.VOC"},
           {{&kAnyFile}, {"song", "out.voc"}, false, "", "OUT.VOC"},
           {{&kVisibleVoc}, {"my song", "out.voc"}, false, "MY SONG.VOC", "OUT.VOC"},
           {{&kVisibleVoc}, {"song.wav", "out.voc"}, false, "", "OUT.VOC"},
           {{&kVisibleVoc}, {"./song", "out.voc"}, false, "", "OUT.VOC"},
           {{&kAnyFile}, {".hidden.voc", "out"}, false, ".HIDDEN.VOC", "OUT"},
           {{&kVisibleVoc}, {".hidden.voc", "out"}, false, "", "OUT"},
       }) {
    for (const CommandLineRules* rules : c.rules) {
      StartNames names = ReadCommandLine(*rules, c.arguments);
      std::string shown;
      for (const std::string& word : c.arguments) shown += "[" + word + "]";
      SCOPED_TRACE(shown + " " + rules->usageName);
      EXPECT_EQ(names.helpRequested, c.help);
      EXPECT_FALSE(names.versionRequested);
      EXPECT_EQ(names.sourceName, c.source);
      EXPECT_EQ(names.targetName, c.target);
    }
  }
}

TEST_F(CommandLine, VersionIsAskedForOnlyByItsOwnSwitchBeforeTheEndOfTheSwitches) {
  struct Case {
    Arguments arguments;
    bool version;
  };
  for (const Case& c : std::vector<Case>{{{"--version"}, true},
                                         {{"song.voc", "--version", "out.voc"}, true},
                                         {{"--", "--version"}, false},
                                         {{"-version"}, false},
                                         {{"--version", "-h"}, false}}) {
    StartNames names = ReadCommandLine(kAnyFile, c.arguments);
    EXPECT_EQ(names.versionRequested, c.version) << c.arguments.front();
    if (c.version) {
      EXPECT_EQ(names.sourceName + names.targetName, "");
    }
  }
}

TEST_F(CommandLine, ASourceWordThatNamesNoFileIsKeptAsTheMissingSource) {
  struct Case {
    const CommandLineRules& rules;
    Arguments arguments;
    std::string missing;
  };
  for (const Case& c : std::vector<Case>{{kAnyFile, {"missing.voc", "out.voc"}, "MISSING.VOC"},
                                         {kVisibleVoc, {"song.wav"}, "SONG.WAV"},
                                         {kVisibleVoc, {"nothing"}, "NOTHING"},
                                         {kAnyFile, {"song.voc"}, ""},
                                         {kVisibleVoc, {"song"}, ""},
                                         {kAnyFile, {}, ""}}) {
    EXPECT_EQ(ReadCommandLine(c.rules, c.arguments).missingSource, c.missing);
  }
}

TEST(Arguments, AreTheWordsAfterTheProgramNameEachWhole) {
  std::string words[] = {"dawdle", "My Song.voc", "out.voc"};
  char* argv[] = {words[0].data(), words[1].data(), words[2].data()};
  EXPECT_EQ(ArgumentsFrom(3, argv), (Arguments{"My Song.voc", "out.voc"}));
  EXPECT_EQ(ArgumentsFrom(1, argv), Arguments{});
}

TEST(Usage, PrintsTheToolsUsageLineThenTwoEmptyLines) {
  const std::string line = "Usage: VISIBLEVOC [SourceFile.VOC ] [TargetFile.VOC]";
  machine::RecordingConsole console;
  PrintUsage(console, kVisibleVoc);
  EXPECT_EQ(console.lines, (std::vector<std::string>{line, "", ""}));
  EXPECT_EQ(UsageLine(kVisibleVoc), line);
}

}  // namespace
}  // namespace frame
