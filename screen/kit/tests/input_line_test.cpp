// Single-line entry of a number: a four-cell buffer at interior (22, 8) of a large window,
// cursor position 1, options 0, allowed "0123456789". Each case types a key sequence and
// checks the buffer, the key, ending and cursor handed back, and the cells on screen.
#include <gtest/gtest.h>

#include <vector>

#include "screen/kit/field_options.h"
#include "screen/kit/tests/kit_test_support.h"

namespace screen {
namespace {

using namespace machine::key;
using machine::CharKey;
using machine::KeyCode;
namespace result = machine::key_result;

// The window's left edge is screen column 8 and its border takes one cell, so interior column 0 is
// screen column 9 and interior column 22 is 9 + 22 = 31; the row is 9 + 8 = 17 in the same way.
constexpr int kFieldColumn = 31;  // screen column (1-based) of the field's first cell
constexpr int kFieldRow = 17;

// One character key for each character of `text`, then the `after` keys in their order; empty text
// gives just `after`.
std::vector<KeyCode> Typed(const std::string& text, std::initializer_list<KeyCode> after = {}) {
  std::vector<KeyCode> keys;
  for (char c : text) keys.push_back(CharKey(c));
  keys.insert(keys.end(), after);
  return keys;
}

// The number's line on a fresh machine: a window from screen (8, 8) to (58, 22), cleared in
// its text attribute, with the line at (22, 8).
struct NumberLine {
  NumberLine() {
    // `save` is a member, so it lives as long as the kit that records it for window 1.
    kit.OpenWindow(8, 8, 58, 22, 0x32, 0x1F, "", save, window);
    // The attribute is set before the clear so the blanked interior carries 0x1B, which every case
    // checks on the four field cells.
    kit.SetWindowAttr(window, 0x1B);
    kit.ClearWindow(window);
    // InputLine starts the line at the window cursor, so this puts the field's first cell at
    // interior (22, 8).
    kit.LocateCursor(window, 22, 8);
  }
  void run(std::uint16_t options = 0, int exitKey = 0) {
    // Starting position 1 is the second cell: with options 0 the old text is dropped and typing
    // begins there, so "250" fills cells 1 to 3 and leaves the cursor at 4, one past the last
    // cell.
    result = kit.InputLine(window, buffer, {options, exitKey, "0123456789"}, 1);
  }
  std::string shown() const {
    return testing::RowText(m, kFieldRow, kFieldColumn, kFieldColumn + 3);
  }

  machine::MemoryMachine m;
  WindowKit kit{m.machine};
  SaveArea save;
  std::int16_t window = 1;
  std::string buffer = " 000";
  LineResult result{.key = -1};
};

TEST(InputLine, KeySequencesGiveTheseBuffers) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    std::string buffer;
    int key;
    int cursor;
  };
  // The returned cursor is 0-based and can reach 4, one past the last cell. Example, Backspace:
  // "123" leaves the cursor at 4, two Lefts bring it to 2, and Backspace removes cell 1 and pulls
  // "23" left, leaving " 23 " with the cursor at 1. Example, Ctrl+End: "23" then two Lefts puts
  // the cursor at 1, '9' is inserted there to give " 923", and '8' is refused because no blank is
  // left at the end.
  const std::vector<Case> cases = {
      {"Enter alone leaves the cleared field", {kEnter}, "    ", result::kEnter, 1},
      {"three digits from the second cell", Typed("250", {kEnter}), " 250", result::kEnter, 4},
      {"a digit after the last cell is ignored", Typed("2500", {kEnter}), " 250", result::kEnter,
       4},
      {"1000 typed after moving left",
       {kLeft, CharKey('1'), CharKey('0'), CharKey('0'), CharKey('0'), kEnter},
       "1000",
       result::kEnter,
       4},
      {"Right leaves a gap",
       {CharKey('1'), kRight, CharKey('5'), kEnter},
       " 1 5",
       result::kEnter,
       4},
      {"Backspace closes the gap", Typed("123", {kLeft, kLeft, kBackspace, kEnter}), " 23 ",
       result::kEnter, 1},
      {"Backspace at the first cell does nothing",
       {kLeft, kBackspace, CharKey('7'), kEnter},
       "7   ",
       result::kEnter,
       1},
      {"Left and Right stop at both ends",
       Typed("", {kLeft, kLeft, CharKey('1'), kRight, kRight, kRight, kRight, kRight, CharKey('2'),
                  kEnter}),
       "1   ", result::kEnter, 4},
      {"Ctrl+End inserts, refused without a trailing blank",
       Typed("23", {kLeft, kLeft, kCtrlEnd, CharKey('9'), CharKey('8'), kEnter}), " 923",
       result::kEnter, 2},
      {"Ctrl+End twice overwrites again",
       Typed("23", {kLeft, kLeft, kCtrlEnd, kCtrlEnd, CharKey('9'), kEnter}), " 93 ",
       result::kEnter, 2},
      {"Home End Ins Del Ctrl+Left Ctrl+Right do nothing",
       Typed("12", {kHome, kEnd, kInsert, kDelete, kCtrlLeft, kCtrlRight, CharKey('3'), kEnter}),
       " 123", result::kEnter, 4},
      {"ESC, Tab, letters and blanks are ignored",
       {CharKey('1'), kEscape, kTab, CharKey('a'), CharKey(' '), CharKey('2'), kEnter},
       " 12 ",
       result::kEnter,
       3},
      {"F1 ends", Typed("7", {Function(1)}), " 7  ", 0x3B00, 2},
      {"F10 ends", Typed("7", {Function(10)}), " 7  ", 0x4400, 2},
      {"Up ends", Typed("7", {kUp}), " 7  ", 0x4800, 2},
      {"Down ends", Typed("7", {kDown}), " 7  ", 0x5000, 2},
      {"PgUp ends", Typed("7", {kPageUp}), " 7  ", 0x4900, 2},
      {"PgDn ends", Typed("7", {kPageDown}), " 7  ", 0x5100, 2},
      {"Shift+Tab ends", Typed("7", {kShiftTab}), " 7  ", 0x0F00, 2},
      {"Alt+X ends", Typed("7", {0x2D00}), " 7  ", 0x2D00, 2},
  };
  // Each case gets a fresh machine and field, so no keys, cells or window state carry over from
  // the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NumberLine line;
    line.m.input.addKeys(c.keys);
    line.run();
    EXPECT_EQ(line.buffer, c.buffer);
    EXPECT_EQ(line.result.status, 0);
    EXPECT_EQ(line.result.key, c.key);
    // Every key in this table, Enter or not, ends the line with kByKey.
    EXPECT_EQ(line.result.ending, LineEnding::kByKey);
    EXPECT_EQ(line.result.cursor, c.cursor);
    // What is on the screen must match the buffer handed back, cell for cell.
    EXPECT_EQ(line.shown(), c.buffer);
    for (int cell = 0; cell < 4; ++cell) {
      EXPECT_EQ(testing::CellAt(line.m, kFieldColumn + cell, kFieldRow).attribute, 0x1B);
    }
    EXPECT_FALSE(line.m.video.cursorVisible());
  }
}

TEST(InputLine, TheTextCursorFollowsTheEditingPositionAndIsHiddenAfterwards) {
  struct Seen {
    int column, row;
    bool visible;
    bool operator==(const Seen&) const = default;
  };
  NumberLine line;
  std::vector<Seen> seen;  // where the text cursor stood at each poll of the keyboard
  const machine::VideoMemory& video = line.m.video;
  line.m.input.onPoll = [&] {
    seen.push_back({video.cursorColumn(), video.cursorRow(), video.cursorVisible()});
  };
  unsigned poll = 1;
  // Four keys, numbered by poll, give four sightings: at 0-based column 31 (cell 1) before '2', at
  // 32 after it, at 33 after '5', and at 32 again after Left.
  for (KeyCode k : Typed("25", {kLeft, kEnter})) line.m.input.addKey(k, poll++);
  line.run();
  // 0-based screen cells: the field's first cell is column 30, row 16.
  EXPECT_EQ(seen,
            (std::vector<Seen>{{31, 16, true}, {32, 16, true}, {33, 16, true}, {32, 16, true}}));
  EXPECT_FALSE(video.cursorVisible());
}

TEST(InputLine, TheOldTextIsNeverShown) {
  NumberLine line;
  line.m.input.addKey(kEnter);
  line.run();
  // With options 0 the " 000" the buffer held is never drawn; Enter alone leaves four blanks.
  EXPECT_EQ(line.shown(), "    ");
}

TEST(InputLine, ALeftClickOnACellMovesTheCursorThereWhenAMouseIsPresent) {
  struct Case {
    bool mouse;
    int clickedColumn;  // 0-based screen column; the field spans 30 to 33, the spare place 34
    std::string buffer;
  };
  // Columns 30 to 33 are cells 0 to 3, so a click at 30 or 32 puts the '4' there. Column 34 is the
  // place past the last cell, where a digit is dropped. A click at 40 is outside the field and so
  // is a click without a mouse, and both leave the '4' at the starting cell 1.
  for (const Case& c : {Case{true, 30, "4   "},
                        {true, 32, "  4 "},
                        {true, 34, "    "},
                        {true, 40, " 4  "},
                        {false, 30, " 4  "}}) {
    NumberLine line;
    line.m.input.setMousePresent(c.mouse);
    // A press and then a release on the same cell of row 16, the field's 0-based row.
    line.m.input.addMouse({c.clickedColumn, 16, true});
    line.m.input.addMouse({c.clickedColumn, 16, false});
    line.m.input.addKeys({CharKey('4'), kEnter});
    line.run();
    EXPECT_EQ(line.buffer, c.buffer)
        << "click at column " << c.clickedColumn << " mouse " << c.mouse;
  }
}

TEST(InputLine, TheFieldsOwnExitKeyEndsIt) {
  NumberLine line;
  line.m.input.addKeys(Typed("5q"));
  // 'q' is not an allowed character, but as the exit key it ends the line and comes back as the
  // key.
  line.run(0, 'q');
  EXPECT_EQ(line.buffer, " 5  ");
  EXPECT_EQ(line.result.key, 'q');
}

TEST(InputLine, AFieldThatEndsWhenFullEndsOnItsLastCell) {
  NumberLine line;
  line.m.input.addKeys(Typed("123"));
  // "123" from cell 1 fills the last cell, and the line ends there without Enter: key 0, ending
  // kFull, cursor 4.
  line.run(field_option::kEndWhenFull);
  EXPECT_EQ(line.buffer, " 123");
  EXPECT_EQ(line.result.key, 0);
  EXPECT_EQ(line.result.ending, LineEnding::kFull);
  EXPECT_EQ(line.result.cursor, 4);
}

TEST(InputLine, KeptTextIsShownAndEditedWhenTheOptionsSaySo) {
  NumberLine line;
  line.m.input.addKeys(Typed("7", {kEnter}));
  // With kKeepText " 000" is shown and kept, and '7' overwrites cell 1 to give " 700".
  line.run(field_option::kKeepText);
  EXPECT_EQ(line.buffer, " 700");
  EXPECT_EQ(line.shown(), " 700");
}

TEST(InputLine, ALineThatShowsFewerCellsThanItsBufferScrollsWithTheCursor) {
  struct Case {
    std::vector<KeyCode> keys;
    std::string shown;
    int cursor;
  };
  // Only four of the eight cells are shown. After "123456" the cursor is at 6 and cells 2 to 5
  // ("3456") are visible, with the cursor on the place just past them. Five Lefts bring the cursor
  // to 1, and the view follows it so that cells 1 to 4 ("2345") show.
  for (const Case& c :
       {Case{Typed("123456", {kEnter}), "3456", 6},
        {Typed("123456", {kLeft, kLeft, kLeft, kLeft, kLeft, kEnter}), "2345", 1}}) {
    NumberLine line;
    line.buffer = std::string(8, ' ');
    line.m.input.addKeys(c.keys);
    const FieldRules rules{.allowed = "0123456789", .shownCells = 4};
    // Starting position 0, with the eight-blank buffer set just above.
    line.result = line.kit.InputLine(line.window, line.buffer, rules, 0);
    // The buffer holds all six digits whichever four cells are on view.
    EXPECT_EQ(line.buffer, "123456  ") << c.shown;
    EXPECT_EQ(line.shown(), c.shown);
    EXPECT_EQ(line.result.cursor, c.cursor) << c.shown;
  }
}

TEST(InputLine, AnInputThatEndsWhileWaitingPropagates) {
  NumberLine line;
  line.m.input.addKeys(Typed("12"));
  // No ending key is queued, so the machine's input runs out while InputLine waits, and that
  // exception reaches the caller.
  EXPECT_THROW(line.run(), machine::InputExhausted);
}

TEST(InputLine, AWindowThatIsNotOpenIsRefusedWithoutWaiting) {
  NumberLine line;
  line.window = 3;
  // No key is queued, so a wait would throw as in the test above; getting -3 back shows InputLine
  // refuses before it reads any key, and the buffer stays untouched.
  line.run();
  EXPECT_EQ(line.result.status, -3);
  EXPECT_EQ(line.buffer, " 000");
}

}  // namespace
}  // namespace screen
