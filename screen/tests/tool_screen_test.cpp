// A tool's screen, drawn from its look: the set-up's windows, labels, exit hint and title,
// the characters that see-through shadows keep, and the screen given back exactly by the
// closes. (Each tool's own screen is held to its golden screens in the tool's folder.)
#include <gtest/gtest.h>

#include <string>

#include "screen/file_name_form.h"
#include "screen/tests/screen_test_support.h"
#include "screen/tests/test_look.h"
#include "screen/tool_screen.h"

namespace screen {
namespace {

using testing::CellAt;
using testing::kTestLook;
using testing::TakeSnapshot;
using testing::ToolBench;

// The text at a window's interior place (0-based inside the frame of a window placed at
// 1-based screen cells), `length` characters long.
std::string TextAt(const machine::MemoryMachine& m, const WindowPlace& window, Place place,
                   int length) {
  const int column = window.left + 1 + place.column;
  return testing::RowText(m, window.top + 1 + place.row, column, column + length - 1);
}

TEST(ToolScreen, TheSetUpDrawsTheLabelsTheExitHintAndTheTitleWhereTheLookPlacesThem) {
  ToolBench bench(kTestLook, false);
  const ToolLayout& layout = kTestLook.layout;
  EXPECT_EQ(TextAt(bench.m, layout.main, testing::kTestProgressLabel.place, 9), "Progress:");
  EXPECT_EQ(TextAt(bench.m, layout.main, {kExitHintColumn, LastInteriorRow(layout)}, 19),
            kExitHint);
  EXPECT_EQ(TextAt(bench.m, layout.titleBox, {1, 0}, 14), "Test Tool V. 9");
}

TEST(ToolScreen, ShadowsDarkenTheCellsAndKeepTheirCharacters) {
  machine::MemoryMachine pattern;
  pattern.fillScreenWithPattern();
  {
    ToolBench bench(kTestLook, true);
    auto expectShadow = [&](int column, int row, std::uint8_t character) {
      EXPECT_EQ(CellAt(bench.m, column, row), (machine::Cell{character, 0x08}))
          << column << "," << row;
    };
    auto expectSeeThrough = [&](int column, int row) {
      expectShadow(column, row, CellAt(pattern, column, row).character);
    };
    const WindowPlace& main = kTestLook.layout.main;
    const WindowPlace& title = kTestLook.layout.titleBox;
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
  {
    ToolBench bench(kTestLook, true);
    bench.kit.PrintAt(bench.windows.main, 40, 11, 0x1B,
                      "a message that wraps and scrolls the window");
    bench.drawEmptyForm();
    bench.m.input.addKeys({machine::CharKey('x'), machine::key::kEnter});
    bench.kit.EditForm();
    CloseToolWindows(bench.kit, bench.windows);
    EXPECT_EQ(TakeSnapshot(bench.m), bench.before);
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
