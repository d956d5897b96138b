// Both tools' screens: golden screens (characters from a blank screen, attributes from a
// patterned one) after the set-up and the first drawing of the file-name form with both
// names empty, targeted checks of frames, labels, shadows and the title box, and the
// screen given back exactly by the closes.
#include <gtest/gtest.h>

#include <string>

#include "screen/tests/screen_test_support.h"
#include "screen/tool_screen.h"

namespace screen {
namespace {

using testing::CellAt;
using testing::TakeSnapshot;

struct ToolCase {
  frame::Tool tool;
  const char* golden;
  int titleLeft;   // 1-based screen column of the title box's left edge
  int mainBottom;  // 1-based screen row of the main window's bottom edge
  const char* title;
};

constexpr ToolCase kTools[] = {
    {frame::Tool::kDawdle, "dawdle_form", 4, 21, "Lentando! V. 1.0"},
    {frame::Tool::kReprise, "reprise_form", 5, 22, "Repetita V. 1.0"},
};

// A fresh machine (blank or patterned) with the tool's screen set up.
struct ToolBench {
  ToolBench(frame::Tool tool, bool patterned) {
    if (patterned) m.fillScreenWithPattern();
    before = TakeSnapshot(m);
    SetUpScreen(kit, tool, windows);
  }
  // The file-name form's first drawing with both names empty.
  void drawEmptyForm() {
    std::int16_t window = windows.main;
    kit.BeginForm(window, 2, 1);
    kit.DefineTextField(1, 2, 2, "Source File:", 0x1B, 0x012E, 0, "", source, 1, 0x1B);
    kit.DefineTextField(2, 2, 5, "Target File:", 0x1B, 0x012E, 0, "", target, 1, 0x1B);
  }

  machine::MemoryMachine m;
  testing::Snapshot before;
  WindowKit kit{m.machine};
  ToolWindows windows;
  std::string source = std::string(30, ' ');
  std::string target = std::string(30, ' ');
};

TEST(ToolScreen, TheCharactersOnABlankScreenMatchTheGoldenScreens) {
  for (const ToolCase& c : kTools) {
    ToolBench bench(c.tool, false);
    bench.drawEmptyForm();
    testing::ExpectGolden(bench.m.screenText(), std::string(c.golden) + ".txt");
  }
}

TEST(ToolScreen, TheAttributesOverAPatternedScreenMatchTheGoldenScreens) {
  for (const ToolCase& c : kTools) {
    ToolBench bench(c.tool, true);
    bench.drawEmptyForm();
    testing::ExpectGolden(bench.m.screenAttributes(), std::string(c.golden) + "_attributes.txt");
  }
}

TEST(ToolScreen, FramesAre1FAndTheInteriorLabelsAndFields1B) {
  ToolBench bench(frame::Tool::kDawdle, false);
  bench.drawEmptyForm();
  const machine::MemoryMachine& m = bench.m;
  for (int row = 9; row <= 20; ++row) EXPECT_EQ(CellAt(m, 58, row), (machine::Cell{0xBA, 0x1F}));
  for (int column = 9; column <= 57; ++column) {
    EXPECT_EQ(CellAt(m, column, 21), (machine::Cell{0xCD, 0x1F}));
    for (int row = 10; row <= 20; ++row) EXPECT_EQ(CellAt(m, column, row).attribute, 0x1B);
  }
  EXPECT_EQ(CellAt(m, 35, 8), (machine::Cell{0xCD, 0x1F}));  // top edge right of the title box
  EXPECT_EQ(CellAt(m, 58, 8), (machine::Cell{0xBB, 0x1F}));
  EXPECT_EQ(CellAt(m, 6, 5), (machine::Cell{'L', 0x1F}));    // the title
  EXPECT_EQ(CellAt(m, 11, 17), (machine::Cell{'S', 0x1B}));  // "Sample Rate:"
}

TEST(ToolScreen, ShadowsDarkenTheCellsAndKeepTheirCharacters) {
  machine::MemoryMachine pattern;
  pattern.fillScreenWithPattern();
  for (const ToolCase& c : kTools) {
    ToolBench bench(c.tool, true);
    auto expectShadow = [&](int column, int row, std::uint8_t character) {
      EXPECT_EQ(CellAt(bench.m, column, row), (machine::Cell{character, 0x08}))
          << column << "," << row << " " << c.golden;
    };
    auto expectSeeThrough = [&](int column, int row) {
      expectShadow(column, row, CellAt(pattern, column, row).character);
    };
    const int titleRight = c.titleLeft + 29;
    for (int column = 9; column <= 59; ++column) expectSeeThrough(column, c.mainBottom + 1);
    for (int row = 10; row <= c.mainBottom; ++row) expectSeeThrough(59, row);
    for (int column = c.titleLeft + 1; column <= 7; ++column) expectSeeThrough(column, 9);
    expectShadow(8, 9, 0xBA);  // the main window's left edge
    for (int column = 9; column <= titleRight + 1; ++column) expectShadow(column, 9, ' ');
    expectShadow(titleRight + 1, 8, 0xCD);  // the main window's top edge
    for (int row = 5; row <= 7; ++row) expectSeeThrough(titleRight + 1, row);
  }
}

TEST(ToolScreen, TheTitleBoxLiesOverTheMainWindowsCorner) {
  for (const ToolCase& c : kTools) {
    ToolBench bench(c.tool, false);
    EXPECT_EQ(CellAt(bench.m, 8, 8), (machine::Cell{0xC4, 0x1F})) << c.golden;  // ─, not ╔
    EXPECT_EQ(CellAt(bench.m, c.titleLeft + 29, 8), (machine::Cell{0xD9, 0x1F})) << c.golden;
    EXPECT_EQ(testing::RowText(bench.m, 5, c.titleLeft + 2, c.titleLeft + 17),
              (std::string(c.title) + "  ").substr(0, 16));
    EXPECT_EQ(bench.windows.main, 1);
    EXPECT_EQ(bench.windows.title, 2);
  }
}

TEST(ToolScreen, ClosingBothWindowsGivesBackTheScreenExactly) {
  for (const ToolCase& c : kTools) {
    ToolBench bench(c.tool, true);
    std::int16_t window = bench.windows.main;
    bench.kit.PrintAt(window, 40, 11, 0x1B, "a message that wraps and scrolls the window");
    bench.drawEmptyForm();
    bench.m.input.addKeys({machine::charKey('x'), machine::key::kEnter});
    std::int16_t field = 0, done = 0;
    int key = 0;
    bench.kit.EditForm(field, done, key);
    CloseToolWindows(bench.kit, bench.windows);
    EXPECT_EQ(TakeSnapshot(bench.m), bench.before) << c.golden;
    EXPECT_FALSE(bench.m.video.cursorVisible());
  }
}

TEST(ToolScreen, ClosingWithoutASetUpChangesNothingOnScreen) {
  machine::MemoryMachine m;
  m.fillScreenWithPattern();
  const testing::Snapshot before = TakeSnapshot(m);
  WindowKit kit(m.machine);
  ToolWindows windows;
  CloseToolWindows(kit, windows);
  EXPECT_EQ(TakeSnapshot(m), before);
}

}  // namespace
}  // namespace screen
