// Sources as users bring them, through whole runs of both tools on the memory backend:
// converters' files with continuation blocks give the targets of their single-block
// equivalents, a target of ours above 16 MB can be processed again, and a source the tools
// cannot use is refused before any file is touched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

#include "delay/reprise.h"
#include "delay/reprise_layout.h"
#include "machine/memory/memory_machine.h"
#include "slowdown/dawdle.h"
#include "slowdown/dawdle_layout.h"
#include "tests/support/tool_fixture.h"

namespace {

using machine::MemoryMachine;
using machine::key::kEnter;
using tool_test::Bytes;
using tool_test::Concat;
using tool_test::InteriorRow;
using tool_test::ReadFile;
using tool_test::WriteFile;

struct ToolRun {
  const char* name;
  std::function<app::ToolResult(MemoryMachine&, const frame::Arguments&)> run;
  const screen::ToolLayout& layout;
};

// DAWDLE needs no key when both names are given; REPRISE confirms both names, then takes a
// delay of 250 ms and a mixture of 30.
const ToolRun kTools[] = {
    {"dawdle",
     [](MemoryMachine& m, const frame::Arguments& names) {
       return slowdown::RunDawdle(m.machine, names);
     },
     slowdown::DawdleProfile().look.layout},
    {"reprise",
     [](MemoryMachine& m, const frame::Arguments& names) {
       m.input.addKeys({kEnter, kEnter});
       m.input.addText("250\r30\r");
       return delay::RunReprise(m.machine, names);
     },
     delay::RepriseProfile().look.layout},
};

// The samples sox decodes from a recording.
Bytes DecodedBySox(const std::string& voc) {
  std::string command = std::string(SOX_PROGRAM) + " '" + voc + "' -t raw decoded.raw";
  EXPECT_EQ(std::system(command.c_str()), 0) << voc;
  return ReadFile("decoded.raw");
}

// The same recording in one block: the source's header record with the length 0, which
// leaves every byte after it sound, then the samples sox finds and a terminator.
Bytes SingleBlockEquivalent(const std::string& voc) {
  Bytes file = ReadFile(voc);
  Bytes header(file.begin(), file.begin() + 32);
  std::fill(header.begin() + 27, header.begin() + 30, 0);
  return Concat(Concat(header, DecodedBySox(voc)), {0});
}

class Sources : public tool_test::InTemporaryDirectory {
 protected:
  // The target a tool makes of a source file.
  Bytes targetOf(const ToolRun& tool, const std::string& source) {
    MemoryMachine m;
    app::ToolResult result = tool.run(m, {source, "out.voc"});
    EXPECT_EQ(result.exitStatus, 0) << tool.name << " " << source << ": " << result.reason;
    Bytes target = ReadFile("OUT.VOC");
    std::filesystem::remove("OUT.VOC");
    return target;
  }
  // Whether both sources give the same target in every tool.
  void expectSameTargets(const std::string& source, const std::string& equivalent) {
    for (const ToolRun& tool : kTools) {
      Bytes fromSource = targetOf(tool, source);
      ASSERT_GT(fromSource.size(), 33u) << tool.name;
      EXPECT_TRUE(fromSource == targetOf(tool, equivalent)) << tool.name << " " << source;
    }
  }
};

TEST_F(Sources, FfmpegRecordingsGiveTheTargetsOfTheirSingleBlockEquivalents) {
  for (const char* sample : {"FFMPEG8K.VOC", "FFMPEG22K.VOC"}) {
    std::filesystem::copy_file(std::string(VOC_SAMPLES_DIR) + "/" + sample, "CONV.VOC",
                               std::filesystem::copy_options::overwrite_existing);
    Bytes equivalent = SingleBlockEquivalent("CONV.VOC");
    // The blocks' headers are gone: the equivalent is shorter than the converted file.
    ASSERT_LT(equivalent.size(), ReadFile("CONV.VOC").size()) << sample;
    WriteFile("ONE.VOC", equivalent);
    expectSameTargets("conv.voc", "one.voc");
  }
}

// A target whose samples do not fit the 24-bit block length carries continuation blocks;
// the tools take it back as the samples it holds.
TEST_F(Sources, ATargetAbove16MegabytesIsProcessedAgainAsItsSingleBlockEquivalent) {
  constexpr std::size_t kSamples = 0xFFFFFD + 3000;
  WriteFile("BIG.VOC", Concat(tool_test::VocHeaderBytes(166), tool_test::Wave(kSamples)));
  MemoryMachine m;
  ASSERT_EQ(kTools[1].run(m, {"big.voc", "long.voc"}).exitStatus, 0);
  std::filesystem::remove("BIG.VOC");
  Bytes equivalent = SingleBlockEquivalent("LONG.VOC");
  ASSERT_EQ(equivalent.size(), kSamples + 33);
  WriteFile("ONE.VOC", equivalent);
  expectSameTargets("long.voc", "one.voc");
}

// The distinct texts a row of the main window showed during a run, blanks trimmed.
std::vector<std::string> RowTexts(MemoryMachine& m, const ToolRun& tool, int row,
                                  const std::string& source) {
  std::vector<std::string> texts;
  m.clock.onTick = m.input.onPoll = [&] {
    std::string text = InteriorRow(m, tool.layout, row);
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    if (texts.empty() || texts.back() != text) texts.push_back(text);
  };
  EXPECT_EQ(tool.run(m, {source, "out.voc"}).exitStatus, 0) << tool.name;
  return texts;
}

// Lengths and positions are 64-bit throughout: a source above 2 GiB (sparse, silent after its
// first samples) shows its whole length and is read as any other, until ESC stops the run
// well after it showed the length, and the target is kept.
TEST_F(Sources, ASourceAbove2GiBShowsItsWholeLengthAndIsRead) {
  const std::int64_t size = (std::int64_t(1) << 31) + 1000;
  WriteFile("HUGE.VOC", Concat(tool_test::VocHeaderBytes(166), tool_test::Wave(30000)));
  std::filesystem::resize_file("HUGE.VOC", std::uintmax_t(size));
  struct Case {
    int row;
    const char* shown;
    unsigned pollsToEscape;  // DAWDLE polls once a segment, REPRISE once a sample
  };
  const Case cases[] = {{slowdown::kFileLengthLabel.place.row, "File Length:  2147484648", 400},
                        {delay::kFileSizeLabel.place.row, "File Size:  2147484648", 50000}};
  for (std::size_t tool = 0; tool < std::size(kTools); ++tool) {
    MemoryMachine m;
    const Case& c = cases[tool];
    bool stopped = false;
    m.input.onPoll = [&] {
      if (stopped ||
          InteriorRow(m, kTools[tool].layout, c.row).find(c.shown) == std::string::npos) {
        return;
      }
      m.input.addKey(machine::key::kEscape, m.input.polls() + c.pollsToEscape);
      m.input.addKey(machine::CharKey('y'));
      stopped = true;
    };
    EXPECT_EQ(kTools[tool].run(m, {"huge.voc", "out.voc"}).exitStatus, 0) << kTools[tool].name;
    EXPECT_TRUE(stopped) << kTools[tool].name;
    Bytes target = ReadFile("OUT.VOC");
    EXPECT_GT(target.size(), 10000u) << kTools[tool].name;
    EXPECT_EQ(tool_test::BlockLength(target), target.size() - 31) << kTools[tool].name;
    std::filesystem::remove("OUT.VOC");
  }
}

// "File Length" and "File Size" show the file's length, block headers included; DAWDLE's
// "Bytes Read" counts the headers it has passed, REPRISE's "Completed" only the sound.
TEST_F(Sources, TheStatusLinesOfASourceWithContinuationBlocks) {
  Bytes sound = tool_test::Wave(25000);
  Bytes first(sound.begin(), sound.begin() + 12000), rest(sound.begin() + 12000, sound.end());
  Bytes continuation = {2, std::uint8_t(13000 & 0xFF), std::uint8_t(13000 >> 8), 0};
  WriteFile("SONG.VOC", Concat(Concat(tool_test::VocHeaderBytes(166, 0, 12002), first),
                               Concat(continuation, rest)));
  MemoryMachine dawdle, reprise, again, size;
  EXPECT_EQ(RowTexts(dawdle, kTools[0], slowdown::kFileLengthLabel.place.row, "song.voc").back(),
            "File Length:  25036");
  EXPECT_EQ(RowTexts(size, kTools[1], delay::kFileSizeLabel.place.row, "song.voc").back(),
            "File Size:  25036");
  // The last texts of a row, after the window's opening.
  auto last = [](const std::vector<std::string>& texts, std::size_t count) {
    return std::vector<std::string>(texts.end() - long(std::min(count, texts.size())), texts.end());
  };
  EXPECT_EQ(
      last(RowTexts(again, kTools[0], slowdown::kBytesReadLabel.place.row, "song.voc"), 3),
      (std::vector<std::string>{"Bytes Read:  10272", "Bytes Read:  20516", "Bytes Read:  25036"}));
  EXPECT_EQ(last(RowTexts(reprise, kTools[1], delay::kCompletedLabel.place.row, "song.voc"), 2),
            (std::vector<std::string>{"Completed:  32", "Completed:  19478"}));
}

// Everything in the working directory, name and content.
std::map<std::string, Bytes> DirectoryContent() {
  std::map<std::string, Bytes> content;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    content[entry.path().filename().string()] = ReadFile(entry.path().string());
  }
  return content;
}

Bytes PlainHeader() { return tool_test::VocHeaderBytes(166); }

Bytes WithByte(Bytes bytes, std::size_t offset, std::uint8_t value) {
  bytes[offset] = value;
  return bytes;
}

TEST_F(Sources, UnusableSourcesAreRefusedBeforeAnyFileIsTouched) {
  struct Case {
    const char* name;
    Bytes content;
    std::string refusal;
  };
  const Bytes sound = tool_test::Wave(3000), header = PlainHeader();
  const std::string wave = "RIFF\x24\x10\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00";
  const std::vector<Case> cases = {
      {"E.VOC", {}, "E.VOC is too short"},
      {"H.VOC", Bytes(header.begin(), header.begin() + 31), "H.VOC is too short"},
      {"W.VOC", Concat(Bytes(wave.begin(), wave.end()), sound), "W.VOC is not a VOC file"},
      {"N.VOC", Concat(WithByte(header, 19, 0), sound), "N.VOC is not a VOC file"},
      {"X.VOC", Concat(WithByte(header, 20, 28), sound), "X.VOC has an unknown header"},
      {"S16.VOC", Concat(WithByte(header, 26, 9), sound), "S16.VOC is not 8-bit mono sound"},
      {"P.VOC", Concat(WithByte(header, 31, 1), sound), "P.VOC is a PACKED file"},
  };
  for (const ToolRun& tool : kTools) {
    for (const Case& c : cases) {
      for (const char* target : {"old.voc", "new.voc"}) {
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
          std::filesystem::remove(entry.path());
        }
        WriteFile(c.name, c.content);
        WriteFile("OLD.VOC", {1, 2, 3});
        std::map<std::string, Bytes> before = DirectoryContent();
        MemoryMachine m;
        std::string shown;
        m.clock.onTick = [&] { shown = InteriorRow(m, tool.layout, LastInteriorRow(tool.layout)); };
        app::ToolResult result = tool.run(m, {c.name, target});
        EXPECT_EQ(result.exitStatus, 2) << tool.name << " " << c.name;
        EXPECT_EQ(result.reason, c.refusal) << tool.name;
        EXPECT_TRUE(DirectoryContent() == before) << tool.name << " " << c.name << " " << target;
        std::string message = c.refusal + ".";
        if (24 + message.size() < 49) {
          EXPECT_EQ(shown.substr(24, message.size()), message) << tool.name;
        }
        EXPECT_EQ(m.speaker.notes(), tool_test::kClosingTune) << tool.name;
      }
    }
  }
}

// Every refusal but the packed one of a short name blanks the exit hint and fits on the last
// row: from column 24 where it can, else moved left, a name too long for the row shortened
// in the middle. The window never scrolls, so the rows above keep their text.
TEST_F(Sources, RefusalsFitOnTheLastRowWithTheExitHintBlanked) {
  struct Case {
    const char* name;
    Bytes content;
    std::string row;
  };
  const Bytes sound = tool_test::Wave(3000), header = PlainHeader();
  const std::vector<Case> cases = {
      {"E.VOC", {}, std::string(24, ' ') + "E.VOC is too short."},
      {"S16.VOC", Concat(WithByte(header, 26, 9), sound),
       std::string(16, ' ') + "S16.VOC is not 8-bit mono sound."},
      {"LONGPACKEDNAME.VOC", Concat(WithByte(header, 31, 1), sound),
       std::string(12, ' ') + "LONGPACKEDNAME.VOC is a PACKED file."},
      {"A_VERY_LONG_NAME_OF_A_WAVE_FILE_RENAMED.VOC",
       {'R', 'I', 'F', 'F'},
       "A_VERY_LONG_NAME...ILE_RENAMED.VOC is too short."},
      {"A_VERY_LONG_NAME_OF_A_WAVE_FILE_RENAMED.VOC", Concat(WithByte(header, 0, 'R'), sound),
       "A_VERY_LONG_N...E_RENAMED.VOC is not a VOC file."},
  };
  for (const ToolRun& tool : kTools) {
    for (const Case& c : cases) {
      WriteFile(c.name, c.content);
      MemoryMachine m;
      std::string shown, above;
      m.clock.onTick = [&] {
        shown = InteriorRow(m, tool.layout, LastInteriorRow(tool.layout));
        above = InteriorRow(m, tool.layout, LastInteriorRow(tool.layout) - 1);
      };
      app::ToolResult result = tool.run(m, {c.name, "out.voc"});
      EXPECT_EQ(result.exitStatus, 2) << tool.name << " " << c.name;
      EXPECT_EQ(result.reason.substr(0, std::strlen(c.name)), c.name) << tool.name;
      EXPECT_EQ(shown, c.row + std::string(49 - c.row.size(), ' ')) << tool.name << " " << c.name;
      EXPECT_NE(above.find(':'), std::string::npos) << tool.name << " " << c.name;
    }
  }
}

// REPRISE checks its source before it asks for the delay: no key is needed for a refusal.
TEST_F(Sources, RepriseRefusesBeforeTheDelayEntry) {
  WriteFile("E.VOC", {});
  MemoryMachine m;
  m.input.addKeys({kEnter, kEnter});
  app::ToolResult result = delay::RunReprise(m.machine, {"e.voc", "out.voc"});
  EXPECT_EQ(result.exitStatus, 2) << result.reason;
}

TEST_F(Sources, ASourceThatCannotBeReadCostsNoTarget) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  WriteFile("SONG.VOC", Concat(PlainHeader(), tool_test::Wave(300)));
  chmod("SONG.VOC", 0);
  WriteFile("OUT.VOC", {1, 2, 3});
  for (const ToolRun& tool : kTools) {
    MemoryMachine m;
    app::ToolResult result = tool.run(m, {"song.voc", "out.voc"});
    EXPECT_EQ(result.exitStatus, 3) << tool.name;
    EXPECT_EQ(result.reason, "Cannot open SONG.VOC: Permission denied") << tool.name;
    EXPECT_EQ(ReadFile("OUT.VOC"), (Bytes{1, 2, 3})) << tool.name;
  }
}

}  // namespace
