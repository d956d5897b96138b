// Forms: drawing a field definition, activation with its highlight, what EditForm hands
// back for each kind of key, moving between fields, SetCurrentField, undefined fields,
// waiting fields and the mouse.
#include <gtest/gtest.h>

#include <vector>

#include "screen/kit/field_options.h"
#include "screen/kit/tests/form_bench.h"

namespace screen {
namespace {

using namespace machine::key;
using machine::CharKey;
using machine::KeyCode;
using machine::MouseEvent;
using testing::CellAt;
using testing::FormBench;
using testing::RowText;
namespace result = machine::key_result;

// This case opens its own window at screen (1, 1) to (40, 10) instead of using the bench, so that
// prompt, box and text attributes can differ.
TEST(Form, ADefinitionDrawsPromptBoxAndTextInTheirAttributes) {
  machine::MemoryMachine m;
  WindowKit kit(m.machine);
  SaveArea save;
  const std::int16_t window = kit.OpenWindow(1, 1, 40, 10, 0x02, 0x1F, "", save, 1);
  kit.SetWindowAttr(window, 0x1B);
  // Both buffers hold four characters; only the first field keeps its text.
  std::string kept = "ab  ", blanked = "xyz ";
  // BeginForm gives 0 for an open window.
  ASSERT_EQ(kit.BeginForm(window, 2, 1), 0);
  kit.DefineTextField(1, {1, 1, "Name:", 0x1E}, kept, {.options = FormBench::kOptions}, {1, 0x1C});
  kit.DefineTextField(2, {1, 4, "Other:", 0x1E}, blanked,
                      {.options = FormBench::kOptions & ~field_option::kKeepText}, {2, 0x1C});
  // Box style 1 draws single lines and style 2 double lines; each box has five inner cells for its
  // four-character buffer, one more than the buffer holds.
  EXPECT_EQ(RowText(m, 2, 2, 16), "      ┌─────┐  ");
  EXPECT_EQ(RowText(m, 3, 2, 16), " Name:│ab   │  ");
  EXPECT_EQ(RowText(m, 4, 2, 16), "      └─────┘  ");
  EXPECT_EQ(RowText(m, 5, 2, 17), "       ╔═════╗  ");
  EXPECT_EQ(RowText(m, 6, 2, 17), " Other:║     ║  ");
  EXPECT_EQ(RowText(m, 7, 2, 17), "       ╚═════╝  ");
  EXPECT_EQ(blanked, "    ");                  // without the keep-text bit the buffer is cleared
  EXPECT_EQ(CellAt(m, 3, 3).attribute, 0x1E);  // prompt
  EXPECT_EQ(CellAt(m, 8, 3).attribute, 0x1C);  // box
  EXPECT_EQ(CellAt(m, 9, 3).attribute, 0x1B);  // field text
  EXPECT_EQ(CellAt(m, 9, 3).character, 'a');
  // Defining fields leaves the cursor hidden; it shows only once an edit makes a field active.
  EXPECT_FALSE(m.video.cursorVisible());
}

TEST(Form, TheFirstEditActivatesTheFieldWithItsTextSelected) {
  FormBench form;
  form.defineWithTexts({"ABC", "XY"});
  EXPECT_EQ(form.highlight(1), "........");  // defining draws nothing highlighted
  form.edit();
  // Activation selects the non-blank text, the three cells of "ABC", and puts the cursor just
  // after it at cell 3.
  EXPECT_EQ(form.highlight(1), "hhh.....");
  EXPECT_EQ(form.highlight(2), "........");
  EXPECT_EQ(form.cursorCell(1), 3);
  EXPECT_EQ(form.result.field, 1);
  EXPECT_EQ(form.result.done, 0);
  EXPECT_EQ(form.result.key, 0);
}

TEST(Form, EditFormHandsBackTheKeyThatEndedTheEdit) {
  struct Case {
    KeyCode key;
    int result;
    int field;
  };
  // Extended keys come back as their own codes, such as 0x3B00 for F1; Tab and Shift+Tab come back
  // as 0 with field 2 current, since either one moves from field 1 to the other of two fields.
  for (const Case& c : {Case{kEnter, result::kEnter, 1},
                        {kEscape, result::kEscape, 1},
                        {Function(1), 0x3B00, 1},
                        {Function(10), 0x4400, 1},
                        {kPageUp, 0x4900, 1},
                        {kPageDown, 0x5100, 1},
                        {kUp, 0x4800, 1},
                        {kDown, 0x5000, 1},
                        {0x2D00, 0x2D00, 1},
                        {kTab, 0, 2},
                        {kShiftTab, 0, 2}}) {
    FormBench form;
    form.defineWithTexts({"ABC"});
    // The 'z' after the ending key is never reached in this edit, so field 1 keeps "ABC".
    form.m.input.addKeys({c.key, CharKey('z')});
    form.edit();
    EXPECT_EQ(form.result.key, c.result) << std::hex << c.key;
    EXPECT_EQ(form.result.field, c.field) << std::hex << c.key;
    EXPECT_EQ(form.text(1), "ABC     ") << std::hex << c.key;
    // Enter and ESC end the editing of the field; an extended key leaves it as it was.
    bool keepsSelection =
        c.result != result::kEnter && c.result != result::kEscape && c.result != 0;
    EXPECT_EQ(form.highlight(1), keepsSelection ? "hhh....." : "........") << std::hex << c.key;
    // Only Tab and Shift+Tab leave a field active with its cursor showing.
    EXPECT_EQ(form.m.video.cursorVisible(), c.result == 0) << std::hex << c.key;
  }
}

TEST(Form, AfterAnExtendedKeyTheFirstLetterStillReplacesTheActivatedText) {
  // An extended key keeps the activation's selection, so the 'q' typed in the next edit replaces
  // the whole "ABC".
  for (KeyCode ending : {Function(1), kUp, kDown, kPageDown}) {
    FormBench form;
    form.defineWithTexts({"ABC"});
    form.m.input.addKeys({ending, CharKey('q')});
    form.edit();
    form.edit();
    EXPECT_EQ(form.text(1), "Q       ") << std::hex << ending;
  }
}

TEST(Form, TabAndShiftTabWrapRoundAndTheNextEditGoesOnInTheNewField) {
  FormBench form(3);
  // Each edit returns at a Tab with the next letter still queued: Shift+Tab from field 1 wraps to
  // 3 and 'a' goes there, then 'b' into 1 and 'c' into 2.
  form.m.input.addKeys({kShiftTab, CharKey('a'), kTab, CharKey('b'), kTab, CharKey('c')});
  std::vector<int> fields;
  for (int call = 0; call < 3; ++call) {
    form.edit();
    fields.push_back(form.result.field);
  }
  EXPECT_EQ(fields, (std::vector<int>{3, 1, 2}));
  form.edit();
  EXPECT_EQ(form.text(3), "A       ");
  EXPECT_EQ(form.text(1), "B       ");
  EXPECT_EQ(form.text(2), "C       ");
}

TEST(Form, MovingToAnotherFieldRedrawsTheOldOnePlainAndSelectsTheNewOne) {
  FormBench form;
  form.defineWithTexts({"ABC", "WXYZ"});
  form.m.input.addKey(kTab);
  form.edit();
  EXPECT_EQ(form.highlight(1), "........");
  // The new field is activated like the first one: its four letters are selected and the cursor
  // stands at cell 4.
  EXPECT_EQ(form.highlight(2), "hhhh....");
  EXPECT_EQ(form.cursorCell(2), 4);
}

TEST(Form, SetCurrentFieldBeforeTheFirstEditOnlyChoosesTheField) {
  FormBench form;
  form.defineWithTexts({"", "XY"});
  form.kit.SetCurrentField(2);
  // Choosing the field draws nothing; the highlight comes with the next edit's activation.
  EXPECT_EQ(form.highlight(2), "........");
  form.edit();
  EXPECT_EQ(form.result.field, 2);
  EXPECT_EQ(form.highlight(2), "hh......");
}

TEST(Form, SetCurrentFieldInAStartedForm) {
  struct Case {
    std::int16_t asked;
    int current;
  };
  // Only 2 is a field other than the current one; 0, 1, -4 and 7 all leave or bring field 1
  // current.
  for (const Case& c : {Case{2, 2}, {0, 1}, {1, 1}, {-4, 1}, {7, 1}}) {
    FormBench form;
    form.defineWithTexts({"AB", "XY"});
    form.edit();
    form.kit.SetCurrentField(c.asked);
    form.edit();
    EXPECT_EQ(form.result.field, c.current) << c.asked;
    EXPECT_EQ(form.highlight(c.current), "hh......") << c.asked;
    // With two fields, 3 - current is the other field, which must be plain.
    EXPECT_EQ(form.highlight(3 - c.current), "........") << c.asked;
  }
  FormBench form;
  form.edit();
  form.m.input.addKey(kTab);
  form.edit();
  // Field 2 is current after the Tab, so an out-of-range number really moves the form back to
  // field 1.
  form.kit.SetCurrentField(7);  // beyond the count: back to field 1
  form.edit();
  EXPECT_EQ(form.result.field, 1);
}

TEST(Form, AnUndefinedCurrentFieldGivesDoneMinusThirteen) {
  FormBench form;
  // Three fields, of which only field 1 is defined.
  form.kit.BeginForm(form.window, 3, 1);
  form.kit.DefineTextField(1, {2, 2, "F1:", 0x1B}, form.buffers[0],
                           {.options = FormBench::kOptions}, {1, 0x1B});
  form.kit.SetCurrentField(3);
  form.edit();
  EXPECT_EQ(form.result.done, -13);
  EXPECT_EQ(form.result.field, 3);

  machine::MemoryMachine m;
  WindowKit kit(m.machine);
  // With no form at all, field and key are 0 as well.
  const FormResult result = kit.EditForm();  // no form at all
  EXPECT_EQ(result.done, -13);
  EXPECT_EQ(result.field, 0);
  EXPECT_EQ(result.key, 0);
}

TEST(Form, ABeginFormRefusedForAWindowThatIsNotOpenGivesItsCodeAndLeavesNoForm) {
  FormBench form;
  form.edit();
  // The refused BeginForm also drops the form of window 1, so the next edit finds no form.
  EXPECT_EQ(form.kit.BeginForm(2, 2, 1), WindowKit::kWindowNotOpen);
  form.edit();
  EXPECT_EQ(form.result.done, -13);
  EXPECT_EQ(form.result.field, 0);
}

TEST(Form, AFieldThatEndsWhenFullReportsDoneOne) {
  FormBench form(2, FormBench::kOptions | field_option::kEndWhenFull);
  // Nine letters for an eight-character field: the eighth fills it and ends the edit.
  form.m.input.addKeys({CharKey('a'), CharKey('b'), CharKey('c'), CharKey('d'), CharKey('e'),
                        CharKey('f'), CharKey('g'), CharKey('h'), CharKey('i')});
  form.edit();
  EXPECT_EQ(form.result.done, 1);
  EXPECT_EQ(form.result.key, 0);
  EXPECT_EQ(form.text(1), "ABCDEFGH");
  EXPECT_TRUE(form.m.keyboard.keyWaiting());  // the ninth key is still there
}

TEST(Form, AFieldThatDoesNotReturnWhenIdleWaitsForItsKeys) {
  FormBench form(2, FormBench::kOptions & ~field_option::kReturnWhenIdle);
  // The second argument is the poll at which the key arrives, so the field waits through empty
  // polls.
  form.m.input.addKey(CharKey('x'), 5);
  form.m.input.addKey(kEnter, 9);
  form.edit();
  EXPECT_EQ(form.result.key, result::kEnter);
  EXPECT_EQ(form.text(1), "X       ");
  // Nothing more is queued and the field keeps waiting, so the input runs out.
  EXPECT_THROW(form.edit(), machine::InputExhausted);
}

TEST(Form, TheCursorIsABlockInInsertModeAndTheNormalOneInOverwriteMode) {
  using machine::CursorShape;
  struct Case {
    std::uint16_t options;
    std::vector<KeyCode> keys;
    std::vector<CursorShape> shapes;  // at each poll, once the cursor shows
  };
  constexpr std::uint16_t kWaiting = FormBench::kOptions & ~field_option::kReturnWhenIdle;
  // Ctrl+End switches between insert and overwrite mode, so the cursor shape follows each press.
  const Case cases[] = {
      {kWaiting,
       {kCtrlEnd, kCtrlEnd, kEnter},
       {CursorShape::kNormal, CursorShape::kBlock, CursorShape::kNormal}},
      {kWaiting | field_option::kStartInInsert,
       {kCtrlEnd, kEnter},
       {CursorShape::kBlock, CursorShape::kNormal}},
      // A field that becomes current starts in its own mode again.
      {kWaiting,
       {kCtrlEnd, kTab, kEnter},
       {CursorShape::kNormal, CursorShape::kBlock, CursorShape::kNormal}},
  };
  for (const Case& c : cases) {
    FormBench form(2, c.options);
    std::vector<CursorShape> shapes;
    // The shape is recorded at every poll while the cursor shows, one key arriving per poll.
    form.m.input.onPoll = [&] {
      if (form.m.video.cursorVisible()) shapes.push_back(form.m.video.cursorShape());
    };
    unsigned poll = 1;
    for (KeyCode key : c.keys) form.m.input.addKey(key, poll++);
    while (form.result.key != result::kEnter) form.edit();
    EXPECT_EQ(shapes, c.shapes) << c.options << " " << c.keys.size();
  }
}

TEST(Form, ClicksChooseFieldsAndCellsAndDragsSelectWhereAMouseIsPresent) {
  for (bool present : {true, false}) {
    FormBench form;
    form.defineWithTexts({"ABCDE", "VWXYZ"});
    // Without a mouse the events are ignored, so field 1 stays current with its selection.
    form.m.input.setMousePresent(present);
    form.edit();
    const int column = FormBench::kFirstCellColumn - 1;  // 0-based screen column of cell 0
    const int row2 = FormBench::rowOf(2) - 1;
    form.m.input.addMouse({column + 2, row2, true});  // field 2 becomes current ...
    form.m.input.addMouse({column + 2, row2, false});
    form.edit();
    if (present) {  // ... activated as by Tab: the release moves nothing
      EXPECT_EQ(form.highlight(2), "hhhhh...");
      EXPECT_EQ(form.cursorCell(2), 5);
    }
    form.m.input.addMouse({column + 1, row2, true});  // cursor to cell 1 ...
    // Press on cell 1, drag over cell 2, release on cell 3: cells 1 and 2 are selected and the
    // cursor ends at cell 3.
    form.m.input.addMouse({column + 2, row2, true});  // ... dragged over cells 1 and 2
    form.m.input.addMouse({column + 3, row2, false});
    form.edit();
    if (present) {
      EXPECT_EQ(form.result.field, 2);
      EXPECT_EQ(form.highlight(1), "........");
      EXPECT_EQ(form.highlight(2), ".hh.....");
      EXPECT_EQ(form.cursorCell(2), 3);
      form.m.input.addKey(kDelete);
      form.edit();
      // Delete removes the selected "WX".
      EXPECT_EQ(form.text(2), "VYZ     ");
    } else {
      EXPECT_EQ(form.result.field, 1);
      EXPECT_EQ(form.highlight(1), "hhhhh...");
    }
  }
}

// A drag that starts in a field that is not the current one makes it current and selects
// what it covers, whether the drag is reported on the way or only at the release.
TEST(Form, ADragStartingInAnotherFieldSelectsWhatItCovers) {
  const int column = FormBench::kFirstCellColumn - 1;
  const int row2 = FormBench::rowOf(2) - 1;
  // The same drag twice: once with a move reported between press and release, once with only the
  // press and the release.
  const std::vector<std::vector<MouseEvent>> drags = {
      {{column + 1, row2, true}, {column + 2, row2, true}, {column + 3, row2, false}},
      {{column + 1, row2, true}, {column + 3, row2, false}},
  };
  for (const std::vector<MouseEvent>& drag : drags) {
    FormBench form;
    form.defineWithTexts({"ABCDE", "VWXYZ"});
    form.m.input.setMousePresent(true);
    form.edit();
    for (const MouseEvent& event : drag) form.m.input.addMouse(event);
    form.edit();
    EXPECT_EQ(form.result.field, 2) << drag.size();
    EXPECT_EQ(form.highlight(1), "........") << drag.size();
    EXPECT_EQ(form.highlight(2), ".hh.....") << drag.size();
    EXPECT_EQ(form.cursorCell(2), 3) << drag.size();
  }
}

TEST(Form, ClosingTheFormsWindowEndsTheForm) {
  FormBench form;
  form.edit();
  EXPECT_TRUE(form.m.video.cursorVisible());
  // Closing the window hides the cursor and ends the form, so the next edit finds no form.
  form.kit.CloseWindow(form.window);
  EXPECT_FALSE(form.m.video.cursorVisible());
  form.edit();
  EXPECT_EQ(form.result.done, -13);
}

}  // namespace
}  // namespace screen
