// InputLine: one field at the window's cursor, showing the cells its rules give of the
// buffer, edited by the shared field editor until a key ends it. The field is redrawn and
// the text cursor moved after every key and mouse report; at the end the cursor is hidden.
#include "screen/kit/painter.h"
#include "screen/kit/window_kit.h"

namespace screen {
namespace {

// What InputLine hands back for the editor's last outcome and the key that brought it.
LineResult EndedLine(FieldEditor::Outcome outcome, machine::KeyCode last, int cursor) {
  const bool full = outcome == FieldEditor::Outcome::kFull;
  return {.key = full ? 0 : machine::KeyResult(last),
          .ending = full ? LineEnding::kFull : LineEnding::kByKey,
          .cursor = std::int16_t(cursor)};
}

}  // namespace

LineResult WindowKit::InputLine(std::int16_t window, std::string& buffer, const FieldRules& rules,
                                std::int16_t cursorPosition) {
  const Window* open = openWindow(window);
  if (!open) return {.status = refusalOf(window), .cursor = cursorPosition};
  PrepareFieldText(buffer, rules.options);
  const FieldPlace place = PlaceInInterior(open->interior(), open->cursorColumn, open->cursorRow,
                                           ShownCells(rules, buffer));
  FieldEditor editor(buffer, rules, cutText_);
  editor.placeCursor(cursorPosition);
  return editLine(editor, place, *open);
}

// Feeds mouse reports and keys to the editor until one ends the line.
LineResult WindowKit::editLine(FieldEditor& editor, const FieldPlace& place, const Window& window) {
  Painter painter(machine_.video, window.interior());
  auto show = [&] {
    DrawField(painter, place, editor, window.textAttribute);
    ShowFieldCursor(machine_.video, place, editor);
  };
  const MouseHandler onMouse = [&](const machine::MouseEvent& event, MouseGesture gesture) {
    ApplyMouse(editor, place, event, gesture);
    show();
  };
  show();
  machine::KeyCode last = 0;
  FieldEditor::Outcome outcome = FieldEditor::Outcome::kEditing;
  while (outcome == FieldEditor::Outcome::kEditing) {
    last = *nextKey(onMouse, true);
    outcome = editor.applyKey(last);
    show();
  }
  editor.dropSelection();
  DrawField(painter, place, editor, window.textAttribute);
  machine_.video.setCursorVisible(false);
  return EndedLine(outcome, last, editor.cursor());
}

}  // namespace screen
