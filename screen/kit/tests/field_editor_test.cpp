// The editing keys of a form field (the bench's options): each case starts a fresh form whose
// first field holds a text, activates it, types keys and checks the text and the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "screen/kit/tests/form_bench.h"

namespace screen {
namespace {

using namespace machine::key;
using machine::CharKey;
using machine::KeyCode;
using testing::FormBench;

// Each character becomes its own key code, so "ab" gives two key presses in that order.
std::vector<KeyCode> Typed(const std::string& text) {
  std::vector<KeyCode> keys;
  for (char c : text) keys.push_back(CharKey(c));
  return keys;
}

// One editing case: `before` fills field 1, `keys` are typed, `after` is the text without its
// trailing blanks, and `cursor` is the cell index where 8 means the spare place after the last
// cell.
struct Case {
  const char* name;
  std::string before;
  std::vector<KeyCode> keys;
  std::string after;
  int cursor;
  bool atBufferEnd = false;  // the case meets the end of an eight-character buffer
};

// Worked case: in "Right keeps the text", Right ends the selection and moves the cursor from cell
// 3 to cell 4, so 'd' lands after a blank, giving "ABC D" with the cursor at 5.
const std::vector<Case> kCases = {
    {"the first character replaces the selected text", "ABC", Typed("x"), "X", 1},
    {"letters are taken in upper case", "", Typed("ab1.c"), "AB1.C", 5},
    {"Right keeps the text for editing", "ABC", {kRight, CharKey('d')}, "ABC D", 5},
    {"Left keeps the text, overwrite replaces", "ABC", {kLeft, CharKey('x')}, "ABX", 3},
    {"Left and Right stop at the first cell", "ABC", {kHome, kLeft, CharKey('q')}, "QBC", 1},
    {"Right stops at the spare place, typing there is ignored",
     "ABC",
     {kRight, kRight, kRight, kRight, kRight, kRight, CharKey('x')},
     "ABC",
     8,
     true},
    {"Backspace removes the character left of the cursor", "ABC", {kBackspace}, "AB", 2},
    {"Backspace closes the gap", "ABC", {kHome, kRight, kRight, kBackspace}, "AC", 1},
    {"Backspace at the first cell does nothing", "ABC", {kHome, kBackspace}, "ABC", 0},
    {"Home goes to the first cell", "ABC", {kHome, CharKey('z')}, "ZBC", 1},
    {"End goes after the last non-blank", "A C", {kHome, kEnd, CharKey('d')}, "A CD", 4},
    {"Del removes the character under the cursor", "ABC", {kHome, kDelete}, "BC", 0},
    {"Del cuts the selection, Ins pastes it", "ABC", {kDelete, CharKey('x'), kInsert}, "XABC", 1},
    {"Ins without cut text inserts a blank", "ABC", {kHome, kInsert}, " ABC", 0},
    {"Ins is refused without a trailing blank", "ABCDEFGH", {kHome, kInsert}, "ABCDEFGH", 0, true},
    {"Ctrl+Right extends the selection",
     "ABC",
     {kHome, kCtrlRight, kCtrlRight, kDelete, kEnd, kInsert},
     "CAB",
     1},
    {"Ctrl+Left extends the selection left", "ABC", {kEnd, kCtrlLeft, kDelete}, "AB", 2},
    {"Ctrl+End inserts", "ABC", {kHome, kCtrlEnd, CharKey('x')}, "XABC", 1},
    {"Ctrl+End twice overwrites", "ABC", {kHome, kCtrlEnd, kCtrlEnd, CharKey('x')}, "XBC", 1},
    {"inserting is refused without a trailing blank",
     "ABCDEFGH",
     {kHome, kCtrlEnd, CharKey('x')},
     "ABCDEFGH",
     0,
     true},
    {"typing in insert mode replaces the selection first", "ABC", {kCtrlEnd, CharKey('x')}, "X", 1},
    {"typing in the spare place is ignored", "ABCDEFGH", {kEnd, CharKey('x')}, "ABCDEFGH", 8, true},
    {"other control characters are ignored",
     "ABC",
     {kHome, 0x1E01, 0x2E03, CharKey('z')},
     "ZBC",
     1},
};

// Each case gets a fresh bench, so no cut text, mode or cursor carries over from the case before.
TEST(FieldEditing, KeysGiveTheseTextsAndCursors) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FormBench form;
    form.defineWithTexts({c.before});
    form.m.input.addKeys(c.keys);
    form.edit();
    // Key 0 means no ending key: the queued keys ran out and the field returned because the bench
    // sets return-when-idle.
    EXPECT_EQ(form.result.key, 0);
    // The expected text is padded and cut to the buffer's eight characters: "AB" becomes "AB"
    // followed by six blanks.
    EXPECT_EQ(form.text(1), (c.after + std::string(8, ' ')).substr(0, 8));
    EXPECT_EQ(form.cursorCell(1), c.cursor);
    // The eight screen cells must match the buffer, so the drawing keeps in step with every edit.
    EXPECT_EQ(testing::RowText(form.m, FormBench::rowOf(1), FormBench::kFirstCellColumn,
                               FormBench::kFirstCellColumn + 7),
              form.text(1));
  }
}

// Field 1 of a form, holding `before`, made current and edited with `keys`.
void EditFirstField(FormBench& form, const std::string& before, const std::vector<KeyCode>& keys) {
  form.defineWithTexts({before});
  form.m.input.addKeys(keys);
  form.edit();
}

// The eight cells of field 1 on the screen.
std::string CellsShown(const FormBench& form) {
  // RowText takes 1-based screen columns and includes both ends, so 8 to 15 is exactly the field's
  // eight cells.
  return testing::RowText(form.m, FormBench::rowOf(1), FormBench::kFirstCellColumn,
                          FormBench::kFirstCellColumn + 7);
}

// A field that shows eight cells of a 20-character buffer edits a text that fits those cells
// exactly as a field of eight characters does, until the end of the eight is met.
TEST(FieldEditing, AScrollingFieldEditsATextThatFitsAsAFieldOfItsWidth) {
  for (const Case& c : kCases) {
    // Cases that rely on a full eight-character buffer would behave differently in a 20-character
    // one, so they are skipped.
    if (c.atBufferEnd) continue;
    SCOPED_TRACE(c.name);
    // Two fields with 20-character buffers, still showing eight cells each.
    FormBench form(2, FormBench::kOptions, 20);
    EditFirstField(form, c.before, c.keys);
    EXPECT_EQ(form.text(1), (c.after + std::string(20, ' ')).substr(0, 20));
    EXPECT_EQ(form.cursorCell(1), c.cursor);
    // Texts in these cases fit the eight cells, so the start of the buffer is what is shown.
    EXPECT_EQ(CellsShown(form), form.text(1).substr(0, 8));
  }
}

// A case for a field whose text can be longer than its eight shown cells.
struct ScrollCase {
  const char* name;
  std::string before;
  std::vector<KeyCode> keys;
  std::string after;  // the whole text
  std::string shown;  // the eight cells on the screen
  int cursorCell;     // where the text cursor stands among them (8: the spare place)
};

// Worked case: ten letters put the cursor at text position 10; to show it in the spare place the
// view starts at 10 - 8 = 2, showing "CDEFGHIJ".
const std::vector<ScrollCase> kScrollCases = {
    {"typing on past the last cell scrolls by one cell a character", "", Typed("abcdefghij"),
     "ABCDEFGHIJ", "CDEFGHIJ", 8},
    {"the field becomes current showing the end of its text",
     "ABCDEFGHIJ",
     {},
     "ABCDEFGHIJ",
     "CDEFGHIJ",
     8},
    {"Home shows the start", "ABCDEFGHIJ", {kHome}, "ABCDEFGHIJ", "ABCDEFGH", 0},
    {"End shows the end", "ABCDEFGHIJ", {kHome, kEnd}, "ABCDEFGHIJ", "CDEFGHIJ", 8},
    {"Right stops at the end of a longer text",
     "ABCDEFGHIJ",
     {kHome, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight,
      kRight},
     "ABCDEFGHIJ",
     "CDEFGHIJ",
     8},
    {"Left scrolls only once the cursor leaves the cells",
     "ABCDEFGHIJ",
     {kLeft, kLeft, kLeft, kLeft, kLeft, kLeft, kLeft, kLeft},
     "ABCDEFGHIJ",
     "CDEFGHIJ",
     0},
    {"Left past the first cell shown scrolls back",
     "ABCDEFGHIJ",
     {kLeft, kLeft, kLeft, kLeft, kLeft, kLeft, kLeft, kLeft, kLeft},
     "ABCDEFGHIJ",
     "BCDEFGHI",
     0},
    {"inserting into a full field pushes the text on",
     "ABCDEFGH",
     {kHome, kCtrlEnd, CharKey('x')},
     "XABCDEFGH",
     "XABCDEFG",
     1},
    {"Ins inserts into a full field", "ABCDEFGH", {kHome, kInsert}, " ABCDEFGH", " ABCDEFG", 0},
    {"typing in the spare place of a full field goes on",
     "ABCDEFGH",
     {kEnd, CharKey('x')},
     "ABCDEFGHX",
     "BCDEFGHX",
     8},
    {"removing at the end brings hidden text back rather than show blanks",
     "ABCDEFGHIJ",
     {kBackspace, kBackspace},
     "ABCDEFGH",
     "ABCDEFGH",
     8},
    {"blanks typed after a long text stay between it and what follows",
     "ABCDEFGHIJ",
     {kEnd, CharKey(' '), CharKey(' '), CharKey('k')},
     "ABCDEFGHIJ  K",
     "FGHIJ  K",
     8},
    {"the end of the buffer refuses typing",
     "ABCDEFGHIJKLMNOPQRST",
     {kEnd, CharKey('x')},
     "ABCDEFGHIJKLMNOPQRST",
     "MNOPQRST",
     8},
    {"Del cuts a whole long text and Ins pastes it back",
     "ABCDEFGHIJ",
     {kDelete, kInsert, kEnd},
     "ABCDEFGHIJ",
     "CDEFGHIJ",
     8},
};

// Each case checks the whole buffer, the eight cells shown and the cursor's cell among them.
TEST(FieldEditing, AScrollingFieldShowsTheCellsAroundTheCursor) {
  for (const ScrollCase& c : kScrollCases) {
    SCOPED_TRACE(c.name);
    FormBench form(2, FormBench::kOptions, 20);
    EditFirstField(form, c.before, c.keys);
    EXPECT_EQ(form.text(1), (c.after + std::string(20, ' ')).substr(0, 20));
    EXPECT_EQ(CellsShown(form), c.shown);
    EXPECT_EQ(form.cursorCell(1), c.cursorCell);
  }
}

// The mouse acts on the text the cells show; a field that stops being current shows the
// start of its text again.
TEST(FieldEditing, AScrollingFieldTakesClicksWhereItsTextStandsAndShowsItsStartWhenLeft) {
  FormBench form(2, FormBench::kOptions, 20);
  form.defineWithTexts({"ABCDEFGHIJKL"});
  form.m.input.setMousePresent(true);
  // Mouse positions are 0-based while kFirstCellColumn and rowOf are 1-based, hence the minus one.
  const int column = FormBench::kFirstCellColumn - 1;  // 0-based screen column of cell 0
  const int row1 = FormBench::rowOf(1) - 1;
  auto shown = [&] {
    return testing::RowText(form.m, FormBench::rowOf(1), FormBench::kFirstCellColumn,
                            FormBench::kFirstCellColumn + 7);
  };
  form.edit();
  // A twelve-character text shown from its end starts at position 12 - 8 = 4, so cell 0 holds the
  // E.
  EXPECT_EQ(shown(), "EFGHIJKL");
  form.m.input.addMouse({column, row1, true});  // on the E
  form.m.input.addMouse({column, row1, false});
  // Clicking cell 0 put the cursor on text position 4, so 'z' overwrites the E; Home then brings
  // the view back to the start.
  form.m.input.addKeys({CharKey('z'), kHome});
  form.edit();
  EXPECT_EQ(form.text(1).substr(0, 12), "ABCDZFGHIJKL");
  EXPECT_EQ(shown(), "ABCDZFGH");
  form.m.input.addMouse({column + 1, row1, true});  // on the B, dragged past the right end
  // Column + 12 lies past the eighth cell, so the drag runs to the end of the text and scrolls the
  // view to end at it.
  form.m.input.addMouse({column + 12, row1, true});
  form.m.input.addMouse({column + 12, row1, false});
  form.edit();
  EXPECT_EQ(shown(), "ZFGHIJKL");
  // All eight shown cells lie inside the selection from B to the end.
  EXPECT_EQ(form.highlight(1), "hhhhhhhh");
  EXPECT_EQ(form.cursorCell(1), 8);
  // Tab makes field 2 current, so field 1 is redrawn from the start of its text with no highlight.
  form.m.input.addKey(kTab);
  form.edit();
  EXPECT_EQ(shown(), "ABCDZFGH");
  EXPECT_EQ(form.highlight(1), "........");
}

TEST(FieldEditing, TheCutTextKeepsAtMostSixHundredCharactersAndServesEveryField) {
  machine::MemoryMachine m;
  WindowKit kit(m.machine);
  SaveArea save;
  // A full-screen window, so the 700-character fields fit the screen.
  const std::int16_t window = kit.OpenWindow(1, 1, 80, 25, 0x02, 0x1F, "", save, 1);
  std::string full(700, 'A'), empty(700, ' ');
  kit.BeginForm(window, 2, 1);
  kit.DefineTextField(1, {0, 1, "", 0x1B}, full, {.options = FormBench::kOptions}, {});
  kit.DefineTextField(2, {0, 3, "", 0x1B}, empty, {.options = FormBench::kOptions}, {});
  // Delete cuts the text selected on activation, all 700 letters, and Tab moves to field 2, ending
  // this edit.
  m.input.addKeys({kDelete, kTab});
  kit.EditForm();  // cuts the whole selection, moves on at Tab
  // Insert in field 2 pastes the text cut in field 1.
  m.input.addKey(kInsert);
  kit.EditForm();
  EXPECT_EQ(full, std::string(700, ' '));
  // Only 600 of the 700 letters cut come back.
  EXPECT_EQ(std::count(empty.begin(), empty.end(), 'A'), 600);
  EXPECT_EQ(empty.substr(0, 600), std::string(600, 'A'));
}

}  // namespace
}  // namespace screen
