// Both tools' screens: golden screens (characters from a blank screen, attributes from a
// patterned one) after the set-up and the first drawing of the file-name form with both
// names empty, the characters that see-through shadows keep, and the screen given back
// exactly by the closes.
#include <gtest/gtest.h>

#include <string>

#include "delay/reprise.h"
#include "screen/file_name_form.h"
#include "screen/tests/screen_test_support.h"
#include "screen/tool_screen.h"
#include "slowdown/dawdle.h"

namespace screen {
namespace {

using testing::CellAt;
using testing::TakeSnapshot;

struct ToolCase {
  const ToolProfile& profile;
  const char* golden;
};

const ToolCase kTools[] = {
    {slowdown::DawdleProfile(), "dawdle_form"},
    {delay::RepriseProfile(), "reprise_form"},
};

// A fresh machine (blank or patterned) with the tool's screen set up.
struct ToolBench {
  ToolBench(const ToolProfile& profile, bool patterned) {
    if (patterned) m.fillScreenWithPattern();
    before = TakeSnapshot(m);
    SetUpScreen(kit, profile, windows);
  }
  // The file-name form's first drawing with both names empty.
  void drawEmptyForm() { BeginNameForm(kit, source, target); }

  machine::MemoryMachine m;
  testing::Snapshot before;
  WindowKit kit{m.machine};
  ToolWindows windows;
  std::string source = std::string(kNameFieldCells, ' ');
  std::string target = std::string(kNameFieldCells, ' ');
};

TEST(ToolScreen, TheCharactersOnABlankScreenMatchTheGoldenScreens) {
  for (const ToolCase& c : kTools) {
    ToolBench bench(c.profile, false);
    bench.drawEmptyForm();
    testing::ExpectGolden(bench.m.screenText(), std::string(c.golden) + ".txt");
  }
}

TEST(ToolScreen, TheAttributesOverAPatternedScreenMatchTheGoldenScreens) {
  for (const ToolCase& c : kTools) {
    ToolBench bench(c.profile, true);
    bench.drawEmptyForm();
    testing::ExpectGolden(bench.m.screenAttributes(), std::string(c.golden) + "_attributes.txt");
  }
}

TEST(ToolScreen, ShadowsDarkenTheCellsAndKeepTheirCharacters) {
  machine::MemoryMachine pattern;
  pattern.fillScreenWithPattern();
  for (const ToolCase& c : kTools) {
    ToolBench bench(c.profile, true);
    auto expectShadow = [&](int column, int row, std::uint8_t character) {
      EXPECT_EQ(CellAt(bench.m, column, row), (machine::Cell{character, 0x08}))
          << column << "," << row << " " << c.golden;
    };
    auto expectSeeThrough = [&](int column, int row) {
      expectShadow(column, row, CellAt(pattern, column, row).character);
    };
    const WindowPlace& main = c.profile.layout.main;
    const WindowPlace& title = c.profile.layout.titleBox;
    const int titleRight = title.right;
    for (int column = main.left + 1; column <= main.right + 1; ++column) {
      expectSeeThrough(column, main.bottom + 1);
    }
    for (int row = main.top + 2; row <= main.bottom; ++row) expectSeeThrough(main.right + 1, row);
    // The title box's shadow falls partly beside the main window and partly on it.
    for (int column = title.left + 1; column < main.left; ++column) {
      expectSeeThrough(column, title.bottom + 1);
    }
    expectShadow(main.left, title.bottom + 1, 0xBA);  // the main window's left edge
    for (int column = main.left + 1; column <= titleRight + 1; ++column) {
      expectShadow(column, title.bottom + 1, ' ');
    }
    expectShadow(titleRight + 1, main.top, 0xCD);  // the main window's top edge
    for (int row = title.top + 1; row < main.top; ++row) expectSeeThrough(titleRight + 1, row);
  }
}

TEST(ToolScreen, ClosingBothWindowsGivesBackTheScreenExactly) {
  for (const ToolCase& c : kTools) {
    ToolBench bench(c.profile, true);
    std::int16_t window = bench.windows.main;
    bench.kit.PrintAt(window, 40, 11, 0x1B, "a message that wraps and scrolls the window");
    bench.drawEmptyForm();
    bench.m.input.addKeys({machine::CharKey('x'), machine::key::kEnter});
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
