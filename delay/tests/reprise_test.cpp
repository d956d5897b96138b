// REPRISE's parameter entry, chunk geometry and whole runs on the memory backend.
#include "delay/reprise.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "delay/delay_parameters.h"
#include "delay/delay_run.h"
#include "delay/reprise_layout.h"
#include "machine/memory/memory_machine.h"
#include "screen/number_text.h"
#include "screen/tests/screen_test_support.h"
#include "screen/tool_screen.h"
#include "tests/support/tool_fixture.h"

namespace delay {
namespace {

using machine::CharKey;
using machine::KeyCode;
using machine::MemoryMachine;
using machine::key::kEnter;
using machine::key::kEscape;
using tool_test::Bytes;
using tool_test::InteriorRow;
using tool_test::ReadFile;
using tool_test::VocHeaderBytes;
using tool_test::Wave;
using tool_test::WriteFile;

// Passed to VocHeaderBytes for the 8000-samples-per-second sound that the runs below assume, where
// a 60 ms delay is 480 samples and a full chunk is 20160.
constexpr std::uint8_t kTc8000 = 131;

// Rows of the main window.
constexpr int kDelayRow = kDelayLabel.place.row;
constexpr int kMixtureRow = kMixtureLabel.place.row;
constexpr int kFileSizeRow = kFileSizeLabel.place.row;
constexpr int kCompletedRow = kCompletedLabel.place.row;
// The keep prompt and the "File Deleted." notice appear on this row.
constexpr int kLastRow = screen::LastInteriorRow(kRepriseLayout);

// A row of the main window as it stands.
std::string ShownRow(const MemoryMachine& m, int row) {
  // The main window's interior row as the screen holds it now; tests call this from poll and tick
  // hooks, so it shows the state mid-run.
  return InteriorRow(m, kRepriseLayout, row);
}

// Each character becomes its key code, so a number can be queued as the keys that type it into a
// field.
std::vector<KeyCode> Typed(const std::string& text) {
  std::vector<KeyCode> keys;
  for (char c : text) keys.push_back(CharKey(c));
  return keys;
}

// The cases show the delay raised to 60 when empty or below it (0, 59), 999 lowered to 400, and
// Escape and Tab leaving a typed 250 in place. The mixture is the typed number divided by 100, so
// 802 gives 8.02f and 9999 gives 99.99f.
TEST(DelayEntry, TheDelayIsMovedIntoItsRangeAndTheMixtureDividedByAHundred) {
  struct Case {
    std::vector<KeyCode> delayKeys;
    std::vector<KeyCode> mixtureKeys;
    std::int32_t delayMs;
    float mixtureFactor;
  };
  const KeyCode left = machine::key::kLeft, right = machine::key::kRight;
  const std::vector<Case> cases = {
      {{}, {}, 60, 0.0f},
      {Typed("0"), Typed("50"), 60, 0.5f},
      {Typed("59"), Typed("100"), 60, 1.0f},
      {Typed("60"), Typed("30"), 60, 0.3f},
      {Typed("400"), Typed("802"), 400, 8.02f},
      {Typed("999"), {left, '9', '9', '9', '9'}, 400, 99.99f},
      {Typed("1000"), Typed("250"), 100, 2.5f},  // the fourth digit finds no cell
      {{left, '1', '0', '0', '0'}, {}, 400, 0.0f},
      {{'1', right, '5'}, {}, 60, 0.0f},  // reads as 15
      {{'2', '5', '0', kEscape, machine::key::kTab}, {}, 250, 0.0f},
  };
  // A fresh machine and screen per case, so no key left over from one case reaches the next.
  for (const Case& c : cases) {
    MemoryMachine m;
    screen::WindowKit kit(m.machine);
    screen::ToolWindows windows;
    // The screen is set up first because the entry draws its fields into windows.main.
    screen::SetUpScreen(kit, RepriseProfile().look, windows);
    m.input.addKeys(c.delayKeys);
    m.input.addKey(kEnter);
    m.input.addKeys(c.mixtureKeys);
    m.input.addKey(machine::key::kDown);  // any extended key ends the field too
    DelayParameters parameters = EnterDelayParameters(kit, windows.main, {});
    EXPECT_EQ(parameters.delayMs, c.delayMs);
    // An exact float comparison: the stored factor must be the very float the literal names, such
    // as 0.3f for "30".
    EXPECT_EQ(parameters.mixtureFactor, c.mixtureFactor);
  }
}

TEST(DelayEntry, TheMixtureShownIsWorkedBackFromTheStoredFactor) {
  struct Case {
    std::string entry;
    std::string shown;
  };
  for (Case c : {Case{"", " 0"},
                 {"30", " 30"},
                 {"50", " 50"},
                 {"802", " 802.0001"},
                 {"811", " 810.9999"},
                 {"9999", " 9999"},
                 {"1", " 1"}}) {
    // The factor is rebuilt the way the entry stores it, entry value to float, divided by 100 in
    // double, back to float. Working it back shows the rounding: 8.02 is not exact in single
    // precision, so 802 reads back as 802.0001 and 811 as 810.9999.
    float factor = float(double(float(EntryValue(c.entry))) / 100.0);
    EXPECT_EQ(screen::NumberText(ShownMixture(factor)), c.shown) << c.entry;
  }
}

// Delay samples are rate × delay rounded to the nearest sample (6250 × 62 ms = 387.5 gives 388,
// 11111 × 250 ms = 2777.75 gives 2778). In every case the chunk length is delaySamples ×
// blocksPerChunk, and a long delay still gets at least one block (400000 samples, one block).
TEST(ChunkGeometry, DelayBlocksAndChunkLengthFollowTheRateAndTheDelay) {
  struct Case {
    std::int32_t rate, delayMs;
    std::int64_t delaySamples, blocks, length;
  };
  for (Case c : {Case{8000, 60, 480, 42, 20160},
                 {8000, 200, 1600, 12, 19200},
                 {6250, 62, 388, 52, 20176},
                 {6250, 66, 412, 49, 20188},
                 {10000, 100, 1000, 20, 20000},
                 {11111, 250, 2778, 7, 19446},
                 {3906, 60, 234, 85, 19890},
                 {32258, 400, 12903, 2, 25806},
                 {1000000, 400, 400000, 1, 400000}}) {
    ChunkGeometry g = ChunkGeometryFor(c.rate, c.delayMs);
    EXPECT_EQ(g.delaySamples, c.delaySamples) << c.rate << " " << c.delayMs;
    EXPECT_EQ(g.blocksPerChunk, c.blocks) << c.rate << " " << c.delayMs;
    EXPECT_EQ(g.chunkLength, c.length) << c.rate << " " << c.delayMs;
  }
}

// The whole run written out independently: the first delay unchanged, the full chunks
// by (x + p m) 0.6, the final part's first delay by (x + p m) / 2, the rest unchanged.
Bytes ExpectedEcho(const Bytes& x, std::size_t delay, std::size_t chunkTotal, float m) {
  // Results above 255 become 250 and below 1 become 2, while 255 itself is kept.
  auto mix = [](double v) {
    double r = std::nearbyint(v);  // the default rounding mode sends halves to even
    if (r > 255) r = 250;
    if (r < 1) r = 2;
    return std::uint8_t(r);
  };
  Bytes y = x;
  // The loop starts at `delay` because the first delay of samples has no partner and stays
  // unchanged.
  for (std::size_t i = delay; i < x.size(); ++i) {
    // The partner is always the source sample, never its mixed value, and m is widened from the
    // stored float, so the single-precision mixture is the one used.
    double sum = x[i] + double(x[i - delay]) * double(m);
    // Samples inside the full chunks use the 0.6f factor. The first delay after them uses the
    // halving formula, and anything later is left as read.
    if (i < chunkTotal) {
      y[i] = mix(sum * double(0.6f));
    } else if (i < chunkTotal + delay) {
      y[i] = mix(sum / 2.0);
    }
  }
  return y;
}

// Runs happen in a temporary directory, so the files written and read here belong to one test
// only.
class RepriseRun : public tool_test::InTemporaryDirectory {
 protected:
  // Source and target confirmed with Enter twice, then the delay and mixture typed.
  app::ToolResult run(const std::string& delay, const std::string& mixture) {
    // Two Enters accept the source and target names, then each number is typed and ended with a
    // carriage return.
    m.input.addKeys({kEnter, kEnter});
    m.input.addText(delay + "\r" + mixture + "\r");
    return RunReprise(m.machine, {"song.voc", "out.voc"});
  }
  MemoryMachine m;
};

// Each case gives how many samples the full chunks hold. A sound shorter than a chunk still has
// its whole blocks mixed by the chunk formula (1000 bytes: 960), while 700 bytes after a full
// chunk go to the final part. With 300 bytes, fewer than one delay, nothing is mixed.
TEST_F(RepriseRun, TheTargetHoldsEverySampleMixedWithTheOneADelayEarlier) {
  // Both values come from the 8000 Hz, 60 ms row of the geometry table.
  const std::size_t d = 480, l = 20160;  // 8000 samples per second, 60 ms
  struct Case {
    std::size_t soundBytes;
    std::size_t chunkTotal;
  };
  for (Case c : {Case{2 * l, 2 * l},
                 {l + 1, l},
                 {l + 700, l},
                 {3 * l + 5, 3 * l},
                 {1000, 960},
                 {300, 0},
                 {0, 0}}) {
    MemoryMachine local;
    // The wave is seeded by its length, so each case has its own data.
    Bytes sound = Wave(c.soundBytes, unsigned(c.soundBytes));
    WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc8000), sound));
    local.input.addKeys({kEnter, kEnter});
    // A mixture of 77 is stored as 0.77f, the value passed to ExpectedEcho below.
    local.input.addText("60\r77\r");
    app::ToolResult result = RunReprise(local.machine, {"song.voc", "out.voc"});
    ASSERT_EQ(result.exitStatus, 0) << result.reason;
    Bytes target = ReadFile("OUT.VOC");
    // The target is the sound with 32 bytes before it and one byte after it. The comparison below
    // takes just the bytes between.
    ASSERT_EQ(target.size(), c.soundBytes + 33) << c.soundBytes;
    EXPECT_EQ(Bytes(target.begin() + 32, target.end() - 1),
              ExpectedEcho(sound, d, c.chunkTotal, 0.77f))
        << c.soundBytes;
    EXPECT_EQ(tool_test::BlockLength(target), c.soundBytes + 2);
    EXPECT_EQ(target.back(), 0);
  }
}

// The sound is two full chunks plus 10 bytes. The typed delay of 25 is shown as 60 once raised to
// its minimum, and the file size of 40362 is the sound plus the 32 bytes before it.
TEST_F(RepriseRun, TheStatusLinesReplaceTheEntryFieldsAndCountTheChunks) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc8000), Wave(2 * 20160 + 10)));
  std::vector<std::string> completed;
  std::string delayRow, mixtureRow, sizeRow;
  // Polls show the run's progress; the closing tune's ticks show the last values.
  m.clock.onTick = m.input.onPoll = [&] {
    std::string row = ShownRow(m, kCompletedRow);
    bool labelled = row.find("Completed") != std::string::npos;
    // Only labelled rows that differ from the last one kept are recorded, so each shown count
    // appears once.
    if (labelled && (completed.empty() || completed.back() != row)) completed.push_back(row);
    delayRow = ShownRow(m, kDelayRow);
    mixtureRow = ShownRow(m, kMixtureRow);
    sizeRow = ShownRow(m, kFileSizeRow);
  };
  ASSERT_EQ(run("25", "802").exitStatus, 0);
  EXPECT_EQ(delayRow.substr(0, 27), "  Delay Milliseconds:  60  ");
  EXPECT_EQ(mixtureRow.substr(0, 32), "       Delay Mixture:  802.0001 ");
  EXPECT_EQ(sizeRow.substr(0, 30), "           File Size:  40362  ");
  std::vector<std::string> values;
  // The columns holding the label and its value are cut out. The counts go 32, 20192, 40352: 32
  // plus each full chunk written, and the 10-byte final part never shows as a count.
  for (const std::string& row : completed) values.push_back(row.substr(11, 17));
  EXPECT_EQ(values, (std::vector<std::string>{"Completed:       ", "Completed:  32   ",
                                              "Completed:  20192", "Completed:  40352"}));
}

// The screen at the closing tune's first note, the last the run shows.
struct LastScreen {
  // The hook captures `this`, so a LastScreen must stay where it was built for as long as its
  // machine runs.
  explicit LastScreen(MemoryMachine& m) {
    tool_test::LookAtClosingTune(m, [this, &m] {
      text = m.screenText() + m.screenAttributes();
      delayRow = ShownRow(m, kDelayRow);
      mixtureRow = ShownRow(m, kMixtureRow);
    });
  }
  std::string text;
  std::string delayRow;
  std::string mixtureRow;
};

// With both names and both numbers on the command line the run starts at once, waiting for
// no key, and its target and its last screen are those of the same numbers typed.
TEST_F(RepriseRun, NumbersGivenWithBothNamesStartTheRunAsIfTyped) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc8000), Wave(2 * 20160 + 10)));
  // The typed run's last screen is the reference that every variant below must match byte for
  // byte.
  LastScreen typedScreen(m);
  ASSERT_EQ(run("250", "30").exitStatus, 0);
  const Bytes typed = ReadFile("OUT.VOC");
  // This fails early if the closing tune never ran the hook, which would make the comparisons
  // below empty.
  ASSERT_FALSE(typedScreen.text.empty());
  // The variants cover separate and joined option values, options after the names, a source named
  // without its extension and numbers with leading zeros.
  for (const frame::Arguments& arguments : std::vector<frame::Arguments>{
           {"--delay", "250", "--mixture", "30", "song.voc", "out.voc"},
           {"--delay=250", "--mixture=30", "song.voc", "out.voc"},
           {"song.voc", "out.voc", "--mixture", "30", "--delay", "250"},
           {"song", "--mixture=030", "out.voc", "--delay=0250"},
       }) {
    SCOPED_TRACE(arguments.back());
    // Removing the previous target means the comparison below reads only what this run wrote.
    std::filesystem::remove("OUT.VOC");
    // No keys are queued on this machine, so the run can only finish if it waits for none.
    MemoryMachine local;
    LastScreen givenScreen(local);
    app::ToolResult result = RunReprise(local.machine, arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.reason;
    EXPECT_EQ(ReadFile("OUT.VOC"), typed);
    EXPECT_EQ(givenScreen.text, typedScreen.text);
  }
}

// Where the form is shown (a name missing, or only one number given), the entry is shown
// too, each field holding its given number as typing it leaves it, the cursor after it.
TEST_F(RepriseRun, AGivenNumberWaitsInItsFieldWhereTheFormIsShown) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc8000), Wave(30000)));
  const KeyCode back = machine::key::kBackspace;
  struct Case {
    frame::Arguments arguments;
    std::vector<KeyCode> keys;  // after the form
    std::string delayShown;
    std::string mixtureShown;
  };
  // Traced: --delay=7 shows 60 after Enter, and --mixture=9999 with two backspaces and a '1'
  // becomes 991. Likewise "1000" loses its last digit to a backspace and shows 100, and the given
  // 7 followed by a typed 5 gives 75.
  const std::vector<Case> cases = {
      {{"--delay", "250", "--mixture", "30", "song.voc"}, {kEnter, kEnter}, " 250", " 30"},
      {{"--delay", "250", "--mixture", "30", "song.voc"},
       {back, '5', kEnter, kEnter},
       " 255",
       " 30"},
      {{"--delay=1000", "--mixture=7", "song.voc"}, {back, kEnter, '5', kEnter}, " 100", " 75"},
      {{"--delay=7", "--mixture=9999", "song.voc"},
       {kEnter, back, back, '1', kEnter},
       " 60",
       " 991"},
      {{"song.voc", "out.voc", "--delay", "250"}, {kEnter, '3', '0', kEnter}, " 250", " 30"},
      {{"song.voc", "out.voc", "--mixture", "0802"}, {kEnter, kEnter}, " 60", " 802.0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    MemoryMachine local;
    // The form: Enter in the source field, then the target, typed where it is missing.
    const bool targetGiven = c.arguments.size() == 4;
    local.input.addText(targetGiven ? "\r\r" : "\rout.voc\r");
    local.input.addKeys(c.keys);
    LastScreen last(local);
    app::ToolResult result = RunReprise(local.machine, c.arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.reason;
    const std::string delay = "  Delay Milliseconds: " + c.delayShown + " ";
    const std::string mixture = "       Delay Mixture: " + c.mixtureShown + " ";
    EXPECT_EQ(last.delayRow.substr(0, delay.size()), delay);
    EXPECT_EQ(last.mixtureRow.substr(0, mixture.size()), mixture);
    // Every queued key must be consumed, so no key was left unread in a field.
    EXPECT_TRUE(local.input.exhausted()) << "every key was taken";
  }
}

// The Escape is queued right after the mixture and 'y' keeps the file. No chunk was written, so
// only the 33 bytes around an empty sound remain.
TEST_F(RepriseRun, EscapeDuringTheFirstBlockLeavesA33ByteTargetWhenKept) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc8000), Wave(50000)));
  m.input.addKeys({kEnter, kEnter});
  m.input.addText("60\r30\r");
  m.input.addKeys({kEscape, CharKey('y')});
  app::ToolResult result = RunReprise(m.machine, {"song.voc", "out.voc"});
  EXPECT_EQ(result.exitStatus, 0);
  Bytes target = ReadFile("OUT.VOC");
  EXPECT_EQ(target.size(), 33u);
  EXPECT_EQ(tool_test::BlockLength(target), 2u);
}

// As on the terminal: the keyboard looks at the input every 16384 polls, and an ESC is held
// until its short wait shows it to be no key sequence.
TEST_F(RepriseRun, AHeldEscapeTypedRightAfterTheMixtureStopsTheRunBeforeItsFirstChunk) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc8000), Wave(50000)));
  // The keyboard here looks at its input only every 16384 polls.
  MemoryMachine local(16384);
  local.input.addKeys({kEnter, kEnter});
  local.input.addText("60\r30\r");
  local.input.addHeldEscape(0);
  local.input.addKey(CharKey('y'));
  app::ToolResult result = RunReprise(local.machine, {"song.voc", "out.voc"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(ReadFile("OUT.VOC").size(), 33u);
}

TEST_F(RepriseRun, AHeldEscapeArrivingDuringARunStopsItAtTheNextLook) {
  Bytes sound = Wave(10 * 20160);
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc8000), sound));
  MemoryMachine local(16384);
  local.input.addKeys({kEnter, kEnter});
  local.input.addText("60\r100\r");
  bool sent = false;
  local.input.onPoll = [&] {
    // 40352 on the status row means two whole chunks are written, as the status test above shows,
    // so the Escape arrives while the third is mixed.
    if (!sent && ShownRow(local, kCompletedRow).find("40352") != std::string::npos) {
      local.input.addHeldEscape(0);
      local.input.addKey(CharKey('y'));
      sent = true;
    }
  };
  app::ToolResult result = RunReprise(local.machine, {"song.voc", "out.voc"});
  EXPECT_EQ(result.exitStatus, 0);
  // Two whole chunks were written before the ESC; the third was being mixed.
  EXPECT_EQ(ReadFile("OUT.VOC").size(), 32u + 2 * 20160u + 1u);
}

TEST_F(RepriseRun, EscapeAfterAChunkKeepsTheWholeChunksAndNDeletesTheTarget) {
  for (char answer : {'y', 'n'}) {
    MemoryMachine local;
    Bytes sound = Wave(5 * 20160);
    WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc8000), sound));
    local.input.addKeys({kEnter, kEnter});
    local.input.addText("60\r100\r");
    bool sent = false;
    std::string lastRow;
    local.input.onPoll = [&] {
      // The row is recorded on every poll, so it holds the last thing shown before the run ended.
      lastRow = ShownRow(local, kLastRow);
      // 20192 means exactly one chunk is written. With 'y' the target holds that chunk mixed by
      // the chunk formula alone, and with 'n' the run exits 1 and removes the target.
      if (!sent && ShownRow(local, kCompletedRow).find("20192") != std::string::npos) {
        local.input.addKey(kEscape);
        local.input.addKey(CharKey(answer));
        sent = true;
      }
    };
    app::ToolResult result = RunReprise(local.machine, {"song.voc", "out.voc"});
    if (answer == 'y') {
      EXPECT_EQ(result.exitStatus, 0);
      Bytes target = ReadFile("OUT.VOC");
      ASSERT_EQ(target.size(), 32u + 20160u + 1u);
      EXPECT_EQ(Bytes(target.begin() + 32, target.end() - 1),
                ExpectedEcho(Bytes(sound.begin(), sound.begin() + 20160), 480, 20160, 1.0f));
    } else {
      EXPECT_EQ(result.exitStatus, 1);
      EXPECT_FALSE(exists("OUT.VOC"));
      EXPECT_EQ(lastRow, std::string(29, ' ') + "File Deleted.      " + " ");
    }
  }
}

TEST_F(RepriseRun, TheKeepPromptTakesThePlaceOfTheExitLabel) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc8000), Wave(30000)));
  std::string prompt;
  m.input.onPoll = [&] {
    if (prompt.empty() && ShownRow(m, kLastRow).find("Keep") != std::string::npos) {
      prompt = ShownRow(m, kLastRow);
      // The Escape before 'Y' is ignored as an answer, and the 'Y' keeps the file.
      m.input.addKeys({kEscape, CharKey('Y')});  // ESC is no answer
    }
  };
  m.input.addKeys({kEnter, kEnter});
  m.input.addText("60\r30\r");
  // This Escape, queued after the entry, stops the run and brings up the prompt.
  m.input.addKeys({kEscape});
  EXPECT_EQ(RunReprise(m.machine, {"song.voc", "out.voc"}).exitStatus, 0);
  EXPECT_EQ(prompt, std::string(29, ' ') + "Keep File? (Y/N)    ");
}

TEST_F(RepriseRun, AWriteThatFailsStopsTheRunAndLeavesNoTarget) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc8000), Wave(200000)));
  app::ToolResult result;
  {
    // The size limit is scoped, so it is lifted before the checks below read the directory.
    tool_test::FileSizeLimit fullDisk(100000);
    result = run("60", "30");
  }
  EXPECT_EQ(result.exitStatus, 3);
  // rfind at position 0 checks that the reason starts with this text.
  EXPECT_EQ(result.reason.rfind("Cannot write OUT.VOC", 0), 0u) << result.reason;
  EXPECT_FALSE(exists("OUT.VOC"));
}

TEST_F(RepriseRun, ATargetThatCannotBeOpenedStopsTheRunLikeDawdle) {
  WriteFile("SONG.VOC", tool_test::Concat(VocHeaderBytes(kTc8000), Wave(3000)));
  m.input.addKeys({kEnter, kEnter});
  m.input.addText("60\r30\r");
  app::ToolResult result = RunReprise(m.machine, {"song.voc", "nodir/out.voc"});
  EXPECT_EQ(result.exitStatus, 3);
  // The run neither creates the missing directory nor leaves any trace of it.
  EXPECT_FALSE(exists("nodir"));
}

// The form is checked against golden screens under the tool's own look.
TEST(RepriseScreen, TheFormMatchesItsGoldenScreens) {
  screen::testing::ExpectGoldenScreens(RepriseProfile().look, "reprise_form");
}

}  // namespace
}  // namespace delay
