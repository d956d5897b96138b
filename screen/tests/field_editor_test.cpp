// The editing keys of a form field (options 0x012E): each case starts a fresh form whose
// first field holds a text, activates it, types keys and checks the text and the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "screen/tests/form_bench.h"

namespace screen {
namespace {

using namespace machine::key;
using machine::charKey;
using machine::KeyCode;
using testing::FormBench;

// Each character becomes its own key, in order and in the case given. The lower-case letters in
// the cases rely on the field taking them in upper case.
std::vector<KeyCode> Typed(const std::string& text) {
  std::vector<KeyCode> keys;
  for (char c : text) keys.push_back(charKey(c));
  return keys;
}

struct Case {
  const char* name;
  std::string before;
  std::vector<KeyCode> keys;
  std::string after;
  // The 0-based cell where the cursor ends. 8 is the spare place after the field's eight cells.
  int cursor;
};

// Activating a field selects its whole text. A first typed character therefore replaces it: "ABC"
// with "x" gives "X", cursor 1. A key such as Right, Left or Home first keeps the text for
// editing.
const std::vector<Case> kCases = {
    {"the first character replaces the selected text", "ABC", Typed("x"), "X", 1},
    {"letters are taken in upper case", "", Typed("ab1.c"), "AB1.C", 5},
    {"Right keeps the text for editing", "ABC", {kRight, charKey('d')}, "ABC D", 5},
    {"Left keeps the text, overwrite replaces", "ABC", {kLeft, charKey('x')}, "ABX", 3},
    {"Left and Right stop at the first cell", "ABC", {kHome, kLeft, charKey('q')}, "QBC", 1},
    {"Right stops at the spare place, typing there is ignored", "ABC",
     {kRight, kRight, kRight, kRight, kRight, kRight, charKey('x')}, "ABC", 8},
    {"Backspace removes the character left of the cursor", "ABC", {kBackspace}, "AB", 2},
    {"Backspace closes the gap", "ABC", {kHome, kRight, kRight, kBackspace}, "AC", 1},
    {"Backspace at the first cell does nothing", "ABC", {kHome, kBackspace}, "ABC", 0},
    {"Home goes to the first cell", "ABC", {kHome, charKey('z')}, "ZBC", 1},
    {"End goes after the last non-blank", "A C", {kHome, kEnd, charKey('d')}, "A CD", 4},
    {"Del removes the character under the cursor", "ABC", {kHome, kDelete}, "BC", 0},
    {"Del cuts the selection, Ins pastes it", "ABC", {kDelete, charKey('x'), kInsert}, "XABC", 1},
    {"Ins without cut text inserts a blank", "ABC", {kHome, kInsert}, " ABC", 0},
    {"Ins is refused without a trailing blank", "ABCDEFGH", {kHome, kInsert}, "ABCDEFGH", 0},
    {"Ctrl+Right extends the selection", "ABC",
     {kHome, kCtrlRight, kCtrlRight, kDelete, kEnd, kInsert}, "CAB", 1},
    {"Ctrl+Left extends the selection left", "ABC", {kEnd, kCtrlLeft, kDelete}, "AB", 2},
    {"Ctrl+End inserts", "ABC", {kHome, kCtrlEnd, charKey('x')}, "XABC", 1},
    {"Ctrl+End twice overwrites", "ABC", {kHome, kCtrlEnd, kCtrlEnd, charKey('x')}, "XBC", 1},
    {"inserting is refused without a trailing blank", "ABCDEFGH",
     {kHome, kCtrlEnd, charKey('x')}, "ABCDEFGH", 0},
    {"typing in insert mode replaces the selection first", "ABC", {kCtrlEnd, charKey('x')}, "X", 1},
    {"typing in the spare place is ignored", "ABCDEFGH", {kEnd, charKey('x')}, "ABCDEFGH", 8},
    {"other control characters are ignored", "ABC", {kHome, 0x1E01, 0x2E03, charKey('z')}, "ZBC", 1},
};

TEST(FieldEditing, KeysGiveTheseTextsAndCursors) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FormBench form;
    // Each case starts a fresh bench, so no cut text or insert mode carries over from an earlier
    // case.
    form.setText(1, c.before);
    form.begin(2, 0x012E);
    form.m.input.addKeys(c.keys);
    form.edit();
    EXPECT_EQ(form.key, 0);
    // The field holds exactly eight cells: the expected text is padded with blanks and cut, so
    // "AB" is compared as "AB" plus six blanks.
    EXPECT_EQ(form.text(1), (c.after + std::string(8, ' ')).substr(0, 8));
    EXPECT_EQ(form.cursorCell(1), c.cursor);
    // RowText takes an inclusive column range, so first to first + 7 is the eight cells. The
    // screen must show what the field holds.
    EXPECT_EQ(testing::RowText(form.m, FormBench::RowOf(1), FormBench::kFirstCellColumn,
                               FormBench::kFirstCellColumn + 7),
              form.text(1));
  }
}

// The first field's 700 'A's are all selected on activation. Delete cuts them, leaving 700 blanks,
// and Tab moves on to the second field. Insert there pastes the cut text, which keeps only its
// first 600 characters.
TEST(FieldEditing, TheCutTextKeepsAtMostSixHundredCharactersAndServesEveryField) {
  machine::MemoryMachine m;
  WindowKit kit(m.machine);
  SaveArea save;
  std::int16_t window = 1, field = 0, done = 0;
  int key = 0;
  kit.OpenWindow(1, 1, 80, 25, 0x02, 0x1F, "", save, window);
  std::string full(700, 'A'), empty(700, ' ');
  kit.BeginForm(window, 2, 1);
  kit.DefineTextField(1, 0, 1, "", 0x1B, 0x012E, 0, "", full, 0, 0);
  kit.DefineTextField(2, 0, 3, "", 0x1B, 0x012E, 0, "", empty, 0, 0);
  m.input.addKeys({kDelete, kTab});
  kit.EditForm(field, done, key);  // cuts the whole selection, moves on at Tab
  m.input.addKey(kInsert);
  kit.EditForm(field, done, key);
  EXPECT_EQ(full, std::string(700, ' '));
  // The count shows that exactly 600 'A's arrived. The next line shows they stand together at the
  // start of the field.
  EXPECT_EQ(std::count(empty.begin(), empty.end(), 'A'), 600);
  EXPECT_EQ(empty.substr(0, 600), std::string(600, 'A'));
}

}  // namespace
}  // namespace screen
