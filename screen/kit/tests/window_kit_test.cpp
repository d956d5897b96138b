// Window operations: numbers and the error codes they give, borders, shadows, titles,
// PrintAt's flow with wrapping and scrolling, clearing, and closing back to the exact old
// screen.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "screen/kit/tests/kit_test_support.h"

namespace screen {
namespace {

using testing::CellAt;
using testing::RowText;
using testing::Snapshot;
using testing::TakeSnapshot;

class WindowKitTest : public testing::KitTest {
 protected:
  // Opens a window and gives the number (or error code) the kit gives back.
  std::int16_t open(int left, int top, int right, int bottom, int borderCode, std::int16_t number,
                    int attribute = 0x1F, const std::string& title = "") {
    // Each open gets a new SaveArea at the back; a deque keeps its earlier elements in place when
    // it grows, so the areas already handed to the kit stay where they are.
    saves.emplace_back();
    return kit.OpenWindow(std::int16_t(left), std::int16_t(top), std::int16_t(right),
                          std::int16_t(bottom), std::int16_t(borderCode), std::int16_t(attribute),
                          title, saves.back(), number);
  }
  // The default attribute 0 means the window's current text attribute, as
  // AttributeZeroIsTheWindowTextAttribute shows.
  std::int16_t print(std::int16_t number, int column, int row, const std::string& text,
                     int attribute = 0) {
    return kit.PrintAt(number, std::int16_t(column), std::int16_t(row), std::int16_t(attribute),
                       text);
  }
  std::deque<SaveArea> saves;  // the kit keeps pointers to them: they must not move
};

TEST_F(WindowKitTest, InitScreenAcceptsModesTwoToFiveAndForgetsEveryWindow) {
  // Only modes 2 to 5 are accepted with 0; 1, 6 and negative modes give -1.
  for (auto [mode, given] : {std::pair{1, -1}, {2, 0}, {4, 0}, {5, 0}, {6, -1}, {-3, -1}}) {
    EXPECT_EQ(kit.InitScreen(std::int16_t(mode)), given) << "mode " << mode;
  }
  ASSERT_EQ(open(2, 2, 10, 6, 0x01, 1), 1);
  const Snapshot drawn = TakeSnapshot(m);
  // InitScreen forgets window 1 without drawing, so the screen keeps the window while its number
  // becomes free again.
  ASSERT_EQ(kit.InitScreen(4), 0);
  EXPECT_EQ(TakeSnapshot(m), drawn);         // draws nothing
  EXPECT_EQ(open(2, 2, 10, 6, 0x01, 1), 1);  // number 1 is free again
}

TEST_F(WindowKitTest, RefusedOpensGiveTheirCodeAndLeaveTheScreen) {
  m.fillScreenWithPattern();
  ASSERT_EQ(open(2, 2, 10, 6, 0x11, 1), 1);
  const Snapshot before = TakeSnapshot(m);
  struct Case {
    int left, top, right, bottom;
    std::int16_t number, given;
  };
  // The number is judged before the rectangle: number 1 is already open and gives -2 even on a
  // good rectangle, while -1 and 17 give -1. The rectangle cases use the free number 2, so only
  // their bounds are wrong: an edge at 0, left past right, top past bottom, column 81 or row 26,
  // which all give -6.
  for (const Case& c : {Case{20, 2, 30, 6, 1, -2},
                        {20, 2, 30, 6, -1, -1},
                        {20, 2, 30, 6, 17, -1},
                        {0, 2, 30, 6, 2, -6},
                        {20, 0, 30, 6, 2, -6},
                        {31, 2, 30, 6, 2, -6},
                        {20, 7, 30, 6, 2, -6},
                        {20, 2, 81, 6, 2, -6},
                        {20, 2, 30, 26, 2, -6}}) {
    EXPECT_EQ(open(c.left, c.top, c.right, c.bottom, 0x11, c.number), c.given)
        << c.left << "," << c.top << "," << c.right << "," << c.bottom << " #" << c.number;
    // Every refusal leaves the screen exactly as it was.
    EXPECT_EQ(TakeSnapshot(m), before);
  }
}

TEST_F(WindowKitTest, NumberZeroTakesTheLowestFreeNumberUntilNoneIsLeft) {
  ASSERT_EQ(open(1, 1, 3, 3, 0, 2), 2);
  EXPECT_EQ(open(1, 1, 3, 3, 0, 0), 1);
  // Number 2 was taken first, so after 1 the next free number is 3; the loop then takes numbers up
  // to kMaxWindows, and once all are used a request for 0 gives -1.
  EXPECT_EQ(open(1, 1, 3, 3, 0, 0), 3);
  for (int n = 4; n <= WindowKit::kMaxWindows; ++n) ASSERT_EQ(open(1, 1, 3, 3, 0, 0), n);
  EXPECT_EQ(open(1, 1, 3, 3, 0, 0), -1);
}

TEST_F(WindowKitTest, BordersAreDrawnInTheWindowAttributeAroundABlankInterior) {
  struct Case {
    int borderCode;
    std::string top, middle, bottom;
  };
  for (const Case& c : {Case{0x01, "┌───┐", "│   │", "└───┘"}, {0x02, "╔═══╗", "║   ║", "╚═══╝"}}) {
    machine::MemoryMachine fresh;
    // A fresh machine for each border style keeps one case's window from lying under the next.
    WindowKit kit(fresh.machine);
    SaveArea save;
    std::int16_t number = 1;
    fresh.fillScreenWithPattern();
    kit.OpenWindow(3, 2, 7, 5, std::int16_t(c.borderCode), 0x4E, "", save, number);
    EXPECT_EQ(RowText(fresh, 2, 3, 7), c.top);
    EXPECT_EQ(RowText(fresh, 3, 3, 7), c.middle);
    EXPECT_EQ(RowText(fresh, 4, 3, 7), c.middle);
    EXPECT_EQ(RowText(fresh, 5, 3, 7), c.bottom);
    for (int row = 2; row <= 5; ++row) {
      for (int column = 3; column <= 7; ++column) {
        // The border cells as well as the interior carry the opening attribute.
        EXPECT_EQ(CellAt(fresh, column, row).attribute, 0x4E) << column << "," << row;
      }
    }
    // These border codes ask for no shadow, so the cell to the right keeps what the pattern put
    // there.
    EXPECT_EQ(CellAt(fresh, 8, 3), (machine::Cell{'j', 0x15}));  // no shadow asked for
  }
}

TEST_F(WindowKitTest, AWindowWithoutBorderIsAllInterior) {
  ASSERT_EQ(open(5, 5, 9, 6, 0x00, 1, 0x2A), 1);
  EXPECT_EQ(RowText(m, 5, 5, 9), "     ");
  print(1, 0, 0, "abcdefg");
  // With no border the whole 5 x 2 rectangle is interior, so "abcdefg" fills columns 5 to 9 of row
  // 5 and wraps "fg" onto row 6.
  EXPECT_EQ(RowText(m, 5, 5, 9), "abcde");
  EXPECT_EQ(RowText(m, 6, 5, 9), "fg   ");
}

TEST_F(WindowKitTest, ASeeThroughShadowKeepsTheCharactersAndAPlainOneBlanksThem) {
  struct Case {
    int borderCode;
    bool keepsCharacters;
  };
  for (const Case& c : {Case{0x31, true}, {0x11, false}}) {
    machine::MemoryMachine fresh;
    WindowKit kit(fresh.machine);
    SaveArea save;
    std::int16_t number = 1;
    fresh.fillScreenWithPattern();
    // A second machine with the same pattern serves as the untouched screen to compare against.
    machine::MemoryMachine pattern;
    pattern.fillScreenWithPattern();
    kit.OpenWindow(10, 4, 20, 8, std::int16_t(c.borderCode), 0x1F, "", save, number);
    std::vector<std::pair<int, int>> shadow;
    // The window covers rows 4 to 8, so the shadow row is 9, from one column right of the left
    // edge (11) to one beyond the right edge (21); the shadow column is 21, from row 5 to row 8.
    for (int column = 11; column <= 21; ++column) shadow.push_back({column, 9});
    for (int row = 5; row <= 8; ++row) shadow.push_back({21, row});
    for (auto [column, row] : shadow) {
      const machine::Cell& cell = CellAt(fresh, column, row);
      EXPECT_EQ(cell.attribute, 0x08) << column << "," << row;
      EXPECT_EQ(cell.character, c.keepsCharacters ? CellAt(pattern, column, row).character : ' ');
    }
    // The cell above the shadow column and the cell left of the shadow row are not shadowed.
    EXPECT_EQ(CellAt(fresh, 21, 4), CellAt(pattern, 21, 4));  // corners beside the shadow
    EXPECT_EQ(CellAt(fresh, 10, 9), CellAt(pattern, 10, 9));
  }
}

TEST_F(WindowKitTest, AShadowOffTheScreenIsCutAndClosingStillRestores) {
  m.fillScreenWithPattern();
  const Snapshot before = TakeSnapshot(m);
  // The window reaches column 80 and row 25, so its shadow column 81 and shadow row 26 would lie
  // off the screen; they are cut, and closing still puts every saved cell back.
  ASSERT_EQ(open(70, 20, 80, 25, 0x31, 1), 1);
  EXPECT_EQ(CellAt(m, 80, 25).character, 0xD9);  // ┘
  EXPECT_EQ(kit.CloseWindow(1), 0);
  EXPECT_EQ(TakeSnapshot(m), before);
}

TEST_F(WindowKitTest, ATitleStandsCentredInTheTopEdge) {
  open(1, 1, 10, 3, 0x01, 1, 0x1F, "AB");
  // A width of 10 leaves 8 cells between the corners, and "AB" stands in the middle with three
  // edge glyphs on each side.
  EXPECT_EQ(RowText(m, 1, 1, 10), "┌───AB───┐");
  open(1, 5, 6, 7, 0x01, 2, 0x1F, "LONGTITLE");
  // A width of 6 leaves 4 cells between the corners, so the title is cut to "LONG".
  EXPECT_EQ(RowText(m, 5, 1, 6), "┌LONG┐");
}

class PrintAtTest : public WindowKitTest {
 protected:
  // A 5 x 3 interior from screen column 2, row 2.
  void SetUp() override { ASSERT_EQ(open(1, 1, 7, 5, 0x01, 1, 0x17), 1); }
  std::vector<std::string> interior() const {
    return {RowText(m, 2, 2, 6), RowText(m, 3, 2, 6), RowText(m, 4, 2, 6)};
  }
  using Rows = std::vector<std::string>;
};

TEST_F(PrintAtTest, TextWrapsAfterTheLastInteriorColumn) {
  print(1, 1, 0, "abcdefghi");
  // Starting at column 1, row 0 takes " abcd" and the rest wraps to row 1; the border cells on
  // both sides stay as they were.
  EXPECT_EQ(interior(), (Rows{" abcd", "efghi", "     "}));
  EXPECT_EQ(RowText(m, 3, 1, 7), "│efghi│");
}

TEST_F(PrintAtTest, WritingTheLastCellScrollsAtOnceWithTheNewRowInThePrintAttribute) {
  print(1, 0, 0, "top");
  print(1, 0, 1, "mid");
  print(1, 3, 2, "xy", 0x4F);
  // "xy" at (3, 2) writes the last interior cell, which scrolls at once: "top" is lost and the new
  // blank bottom row takes 0x4F. Then "1234567" on row 2 fills it with "12345", which scrolls
  // again, and "67" goes on the new row.
  EXPECT_EQ(interior(), (Rows{"mid  ", "   xy", "     "}));
  for (int column = 2; column <= 6; ++column) EXPECT_EQ(CellAt(m, column, 4).attribute, 0x4F);
  print(1, 0, 2, "1234567");
  EXPECT_EQ(interior(), (Rows{"   xy", "12345", "67   "}));
}

TEST_F(PrintAtTest, TildeCarriageReturnAndLineFeedEachStartANewRow) {
  print(1, 2, 0, "a~b\rc\nd");
  // 'a' goes to (2, 0); '~' moves to row 1, column 0 for 'b'; '\r' moves to row 2 for 'c'; '\n'
  // goes past the last row and scrolls, so 'd' lands on the new bottom row and "  a  " is lost.
  EXPECT_EQ(interior(), (Rows{"b    ", "c    ", "d    "}));
}

TEST_F(PrintAtTest, AttributeZeroIsTheWindowTextAttribute) {
  ASSERT_EQ(kit.SetWindowAttr(1, 0x5A), 0);
  print(1, 0, 0, "a");
  print(1, 1, 0, "b", 0x3C);
  EXPECT_EQ(CellAt(m, 2, 2), (machine::Cell{'a', 0x5A}));
  EXPECT_EQ(CellAt(m, 3, 2), (machine::Cell{'b', 0x3C}));
  EXPECT_EQ(CellAt(m, 1, 1).attribute, 0x17);  // the border keeps the opening attribute
}

TEST_F(PrintAtTest, APositionOutsideTheInteriorIsRefusedAndAnEmptyTextWritesNothing) {
  const Snapshot before = TakeSnapshot(m);
  // The interior is columns 0 to 4 and rows 0 to 2, so column 5, row 3 and column -1 are each
  // refused with -6.
  EXPECT_EQ(print(1, 5, 0, "x"), -6);
  EXPECT_EQ(print(1, 0, 3, "x"), -6);
  EXPECT_EQ(print(1, -1, 0, "x"), -6);
  // An empty text at the last cell gives 0 and does not scroll.
  EXPECT_EQ(print(1, 4, 2, ""), 0);
  EXPECT_EQ(TakeSnapshot(m), before);
}

TEST_F(PrintAtTest, PrintingLeavesTheWindowCursorWhereItWas) {
  ASSERT_EQ(kit.LocateCursor(1, 2, 1), 0);
  ASSERT_EQ(print(1, 0, 0, "abcdefghij"), 0);
  std::string buffer(2, ' ');
  m.input.addKey(machine::key::kEnter);
  // The kit's cursor is still at interior (2, 1) after printing "abcde" and "fghij", so the
  // two-cell line, cleared because options are 0, blanks "hi" on row 1.
  kit.InputLine(1, buffer, {}, 0);
  EXPECT_EQ(RowText(m, 3, 2, 6), "fg  j");  // the blank line stands at interior (2, 1)
}

TEST_F(PrintAtTest, ClearWindowBlanksTheInteriorInTheCurrentTextAttribute) {
  print(1, 0, 0, "abcdefgh");
  kit.SetWindowAttr(1, 0x1B);
  EXPECT_EQ(kit.ClearWindow(1), 0);
  EXPECT_EQ(interior(), (Rows{"     ", "     ", "     "}));
  EXPECT_EQ(CellAt(m, 4, 3).attribute, 0x1B);
  // The border cell keeps its glyph and the opening attribute 0x17.
  EXPECT_EQ(CellAt(m, 1, 3), (machine::Cell{0xB3, 0x17}));
}

TEST_F(WindowKitTest, OperationsGiveZeroOnAnOpenWindowAndTheirCodeOnAnyOtherNumber) {
  ASSERT_EQ(open(2, 2, 10, 6, 0x01, 1), 1);
  const Snapshot before = TakeSnapshot(m);
  // Number 3 is in range but not open and gives -3; 0, -6 and 99 give -1.
  for (auto [asked, code] : {std::pair{3, -3}, {0, -1}, {-6, -1}, {99, -1}}) {
    const std::int16_t number = std::int16_t(asked);
    std::string line = "ab";
    const std::int16_t results[] = {kit.SetWindowAttr(number, 0x11),
                                    kit.ClearWindow(number),
                                    kit.PrintAt(number, 0, 0, 0, "x"),
                                    kit.LocateCursor(number, 0, 0),
                                    kit.BeginForm(number, 1, 1),
                                    kit.InputLine(number, line, {}, 0).status,
                                    kit.CloseWindow(number)};
    for (std::int16_t result : results) EXPECT_EQ(result, code) << asked;
  }
  EXPECT_EQ(TakeSnapshot(m), before);
  // InputLine is left out here: with no key queued it would wait until the input runs out.
  const std::int16_t results[] = {kit.SetWindowAttr(1, 0x11),   kit.ClearWindow(1),
                                  kit.PrintAt(1, 0, 0, 0, "x"), kit.LocateCursor(1, 0, 0),
                                  kit.BeginForm(1, 1, 1),       kit.CloseWindow(1)};
  for (std::int16_t result : results) EXPECT_EQ(result, 0);
}

TEST_F(WindowKitTest, ClosingInReverseOrderGivesBackTheScreenAndFreesTheNumbers) {
  m.fillScreenWithPattern();
  const Snapshot before = TakeSnapshot(m);
  ASSERT_EQ(open(5, 3, 40, 15, 0x32, 1), 1);
  print(1, 0, 0, "some text");
  const Snapshot withFirst = TakeSnapshot(m);
  ASSERT_EQ(open(30, 10, 60, 20, 0x11, 2, 0x70), 2);
  kit.CloseWindow(2);
  // Closing window 2 puts back what it covered, window 1's text and shadowed cells included.
  EXPECT_EQ(TakeSnapshot(m), withFirst);
  kit.CloseWindow(1);
  EXPECT_EQ(TakeSnapshot(m), before);
  // Once both windows are closed, number 1 can be opened again.
  EXPECT_EQ(open(1, 1, 5, 5, 0x01, 1), 1);
}

}  // namespace
}  // namespace screen
