// The command line of both tools: help, word slots, switches and the source's existence test.
#include "frame/command_line.h"

#include <array>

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
// A tool with two value switches, fields of 4 and of 2 cells.
constexpr std::array<ValueSwitch, 2> kLevels = {
    {{"--first", "A", 4, "the first number"}, {"--second", "B", 2, "the second number"}}};
// Unlike kAnyFile and kVisibleVoc, which give no fourth member, kNumbered carries value switches;
// the last checks of the value-switch test show kAnyFile taking "--first" as a plain switch.
constexpr CommandLineRules kNumbered{"NUMBERED", AnyFileExists, "", kLevels};

// The files the arguments name, in lower case on disk.
class CommandLine : public tool_test::InTemporaryDirectory {
 protected:
  // The base SetUp runs first; every name below is relative, so the files are made in the working
  // directory as it stands after that SetUp, where the cases' existence tests look.
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    std::filesystem::create_directories("sub dir");
    // Each name tests one edge: a leading dot (hidden to VisibleFileExists), a space, a path
    // through a directory, a leading dash, bytes above 127, and the 64-character name.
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
  // Fails the build if the name's length drifts from the 64 that the comment above gives.
  static_assert(std::char_traits<char>::length(kLongName) == 64);
  const std::string longUpper = "A-VERY-LONG-RECORDING-NAME-OF-EXACTLY-SIXTY-FOUR-CHARACTERS-.VOC";
  // An absolute name; its case expects the whole path upper-cased by machine::UpperCase,
  // directories included.
  const std::string absolute = directory.path("song.voc");
  struct Case {
    std::vector<const CommandLineRules*> rules;
    Arguments arguments;
    bool help;
    std::string source;
    std::string target;
  };
  // Most cases must give the same names under both rules, so they use names whose visibility and
  // extension make the two existence tests agree.
  const std::vector<const CommandLineRules*> both = {&kAnyFile, &kVisibleVoc};
  // Traced rules: both names come back upper-cased, and a target is never checked ("a\tb" gives
  // "A\tB"); any word containing "?" asks for help, even after "--"; help wins over names and over
  // "--version"; unknown switches and a lone "-" are dropped, but "/x" fills the source slot; a
  // missing, wildcarded or empty source still uses up its slot, so {"a.voc", "b.voc", "c.voc"}
  // gives no source, target "B.VOC", and the third word is lost; after "--" every word, even "--",
  // is a name.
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
    // Under kVisibleVoc "song" becomes SONG.VOC while kAnyFile finds nothing for it; "./song"
    // finds nothing although ./song.voc exists, so ".VOC" is not added to every word, and a target
    // such as "out" gets none.
    for (const CommandLineRules* rules : c.rules) {
      StartNames names = ReadCommandLine(*rules, c.arguments);
      std::string shown;
      // Brackets make empty words, spaces and tabs visible in the trace: {"", "out.voc"} shows as
      // "[][out.voc]".
      for (const std::string& word : c.arguments) shown += "[" + word + "]";
      SCOPED_TRACE(shown + " " + rules->usageName);
      EXPECT_EQ(names.helpRequested, c.help);
      // No case here asks for the version alone; with "--help" beside it, "--version" is not
      // reported.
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
  // Traced: "--version" counts anywhere before "--", even between names; "-version" is not it; and
  // "-h" beside it turns the request into help.
  for (const Case& c : std::vector<Case>{{{"--version"}, true},
                                         {{"song.voc", "--version", "out.voc"}, true},
                                         {{"--", "--version"}, false},
                                         {{"-version"}, false},
                                         {{"--version", "-h"}, false}}) {
    StartNames names = ReadCommandLine(kAnyFile, c.arguments);
    EXPECT_EQ(names.versionRequested, c.version) << c.arguments.front();
    // A version request drops the names: "song.voc" and "out.voc" in the second case come back
    // empty.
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
  // missingSource keeps the source word upper-cased as given, without the ".VOC" tried for it
  // ("song.wav" gives "SONG.WAV"); it stays empty when the source is found or no word is given.
  for (const Case& c : std::vector<Case>{{kAnyFile, {"missing.voc", "out.voc"}, "MISSING.VOC"},
                                         {kVisibleVoc, {"song.wav"}, "SONG.WAV"},
                                         {kVisibleVoc, {"nothing"}, "NOTHING"},
                                         {kAnyFile, {"song.voc"}, ""},
                                         {kVisibleVoc, {"song"}, ""},
                                         {kAnyFile, {}, ""}}) {
    EXPECT_EQ(ReadCommandLine(c.rules, c.arguments).missingSource, c.missing);
  }
}

TEST_F(CommandLine, ValueSwitchesTakeTheirValueAfterAnEqualsSignOrFromTheNextWord) {
  using Values = SwitchValues;
  struct Case {
    Arguments arguments;
    Values values;
    std::string source;
    std::string target;
  };
  // Traced: a value may follow "=" or be the next word, before or after the names, and leading
  // zeros stay; the next word is taken whatever it is, even "--" or "-5", so "--" there does not
  // end the switches; "--firstly" matches nothing and is dropped; a switch with no word after it
  // gets an empty value, not nullopt.
  for (const Case& c : std::vector<Case>{
           {{"song.voc", "out.voc"}, {std::nullopt, std::nullopt}, "SONG.VOC", "OUT.VOC"},
           {{"--first", "250", "--second", "30", "song.voc", "out.voc"},
            {"250", "30"},
            "SONG.VOC",
            "OUT.VOC"},
           {{"--first=250", "--second=30", "song.voc", "out.voc"},
            {"250", "30"},
            "SONG.VOC",
            "OUT.VOC"},
           {{"song.voc", "out.voc", "--second", "7", "--first", "0060"},
            {"0060", "7"},
            "SONG.VOC",
            "OUT.VOC"},
           {{"song.voc", "--first", "1", "out.voc"}, {"1", std::nullopt}, "SONG.VOC", "OUT.VOC"},
           // The last of a switch given twice counts.
           {{"--first", "1", "--first=2"}, {"2", std::nullopt}, "", ""},
           // After "--" the switch is a name; a value word is never one.
           {{"--", "--first", "1"}, {std::nullopt, std::nullopt}, "", "1"},
           {{"--first", "--", "song.voc"}, {"--", std::nullopt}, "SONG.VOC", ""},
           {{"--first", "-5", "song.voc"}, {"-5", std::nullopt}, "SONG.VOC", ""},
           {{"--firstly", "song.voc"}, {std::nullopt, std::nullopt}, "SONG.VOC", ""},
           {{"song.voc", "--second"}, {std::nullopt, ""}, "SONG.VOC", ""},
       }) {
    StartNames names = ReadCommandLine(kNumbered, c.arguments);
    SCOPED_TRACE(c.arguments.front());
    EXPECT_EQ(names.switchValues, c.values);
    EXPECT_EQ(names.sourceName, c.source);
    EXPECT_EQ(names.targetName, c.target);
    // An empty value counts as given, so {"song.voc", "--second"} falls short only for lack of
    // --first.
    EXPECT_EQ(EveryValueGiven(names.switchValues), c.values[0] && c.values[1]);
  }
  // Another tool's value switches are switches without meaning.
  EXPECT_EQ(ReadCommandLine(kAnyFile, {"--first", "song.voc"}).sourceName, "SONG.VOC");
  // kAnyFile has no value switches, so none can be missing and EveryValueGiven holds although
  // "--first 1" was given.
  EXPECT_TRUE(EveryValueGiven(ReadCommandLine(kAnyFile, {"--first", "1"}).switchValues));
}

TEST_F(CommandLine, AValueItsFieldCouldNotHoldIsRefusedWithTheReason) {
  struct Case {
    Arguments arguments;
    std::string refusal;
  };
  // Traced: a value must be all digits, 1 up to its field's width ("9999" fits 4, "00" fits 2); a
  // missing or empty value gets the message without ", not ..."; only the first refused switch is
  // reported ("x" before "y"); a later good value for the same switch clears the refusal.
  for (const Case& c : std::vector<Case>{
           {{"--first", "9999", "--second", "00"}, ""},
           {{"--first"}, "--first needs a number of 1 to 4 digits"},
           {{"--first="}, "--first needs a number of 1 to 4 digits"},
           {{"--first", ""}, "--first needs a number of 1 to 4 digits"},
           {{"--first", "12345"}, "--first needs a number of 1 to 4 digits, not 12345"},
           {{"--second", "100"}, "--second needs a number of 1 to 2 digits, not 100"},
           {{"--first=2.5"}, "--first needs a number of 1 to 4 digits, not 2.5"},
           {{"--first", " 25"}, "--first needs a number of 1 to 4 digits, not  25"},
           {{"--first", "-5"}, "--first needs a number of 1 to 4 digits, not -5"},
           {{"--first", "x", "--second", "y"}, "--first needs a number of 1 to 4 digits, not x"},
           {{"--first", "x", "--first", "5"}, ""},
       }) {
    SCOPED_TRACE(c.arguments.back());
    EXPECT_EQ(ReadCommandLine(kNumbered, c.arguments).refusedValue, c.refusal);
  }
}

TEST_F(CommandLine, QuietIsTakenAlongsideEveryOtherRequest) {
  // Quiet is kept beside names and beside help ("-q", "?").
  for (const Arguments& arguments : std::vector<Arguments>{
           {"-q"}, {"--quiet", "song.voc"}, {"song.voc", "out.voc", "-q"}, {"-q", "?"}}) {
    EXPECT_TRUE(ReadCommandLine(kAnyFile, arguments).quiet) << arguments.back();
  }
  // Only an exact "-q" or "--quiet" before "--" counts: "-Q" and a value after "=" do not.
  for (const Arguments& arguments :
       std::vector<Arguments>{{}, {"--", "-q"}, {"-Q"}, {"--quiet=yes"}}) {
    EXPECT_FALSE(ReadCommandLine(kAnyFile, arguments).quiet);
  }
}

TEST(Arguments, AreTheWordsAfterTheProgramNameEachWhole) {
  std::string words[] = {"dawdle", "My Song.voc", "out.voc"};
  // argv[0] is the program name; ArgumentsFrom skips it, keeps each later word whole with its
  // spaces, and with argc 1 gives no words.
  char* argv[] = {words[0].data(), words[1].data(), words[2].data()};
  EXPECT_EQ(ArgumentsFrom(3, argv), (Arguments{"My Song.voc", "out.voc"}));
  EXPECT_EQ(ArgumentsFrom(1, argv), Arguments{});
}

TEST(Usage, PrintsTheToolsUsageLineThenTwoEmptyLines) {
  const std::string line = "Usage: VISIBLEVOC [SourceFile.VOC ] [TargetFile.VOC]";
  machine::RecordingConsole console;
  PrintUsage(console, kVisibleVoc);
  // PrintUsage writes the usage line and then two empty lines; UsageLine returns that first line
  // alone.
  EXPECT_EQ(console.lines, (std::vector<std::string>{line, "", ""}));
  EXPECT_EQ(UsageLine(kVisibleVoc), line);
}

// The help: the usage as "?" prints it, one line per switch (the tool's value switches
// first), each switch's words in one column and its meaning in the next, and the manual.
TEST(Usage, TheHelpListsEverySwitchOfTheToolInOneLineEach) {
  machine::RecordingConsole console;
  PrintHelp(console, kNumbered, "numbered");
  const std::vector<std::string> words = {"--first A", "--second B", "-q, --quiet",
                                          "--version", "-h, --help", "--"};
  // Three usage lines (the line and two empty ones), one line per switch, then two more, of which
  // only the last, the manual line, is checked.
  ASSERT_EQ(console.lines.size(), 3 + words.size() + 2);
  EXPECT_EQ(console.lines[0], UsageLine(kNumbered));
  // Joining the two lines checks that both are empty in one comparison.
  EXPECT_EQ(console.lines[1] + console.lines[2], "");
  // The column of the first switch's meaning sets the column in which every other switch line must
  // start its meaning.
  const std::size_t meaningColumn = console.lines[3].find("the first number");
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& line = console.lines[3 + i];
    SCOPED_TRACE(line);
    EXPECT_EQ(line.substr(0, 2 + words[i].size()), "  " + words[i]);
    // The first non-space after the switch words must fall in the meaning column, so words and
    // meanings never run together.
    EXPECT_EQ(line.find_first_not_of(' ', 2 + words[i].size()), meaningColumn);
    EXPECT_LE(line.size(), 79u);
  }
  EXPECT_EQ(console.lines.back(), "The manual page: man numbered");
}

}  // namespace
}  // namespace frame
