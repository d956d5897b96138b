// InputLine: one field at the window's cursor, as long as the buffer, edited by the shared
// field editor until a key ends it. The field is redrawn and the text cursor moved after
// every key and mouse report; at the end the cursor is hidden.
#include "screen/kit/painter.h"
#include "screen/kit/window_kit.h"

namespace screen {

void WindowKit::InputLine(std::int16_t& window, std::string& buffer, std::int16_t& cursorPosition,
                          std::int16_t options, std::int16_t exitKeys, const std::string& allowed,
                          int& key, std::int16_t& action) {
  Window* open = openWindow(window);
  if (!open) return;
  const FieldRules rules{std::uint16_t(options), exitKeys, allowed};
  PrepareFieldText(buffer, rules.options);
  const FieldPlace place = PlaceInInterior(open->interior(), open->cursorColumn,
                                           open->cursorRow, int(buffer.size()));
  FieldEditor editor(buffer, rules, cutText_);
  editor.placeCursor(cursorPosition);
  machine::KeyCode last = 0;
  const bool full = editLine(editor, place, *open, last) == FieldEditor::Outcome::kFull;
  key = full ? 0 : machine::KeyResult(last);
  action = full ? kLineEndedFull : kLineEndedByKey;
  cursorPosition = std::int16_t(editor.cursor());
}

// Feeds mouse reports and keys to the editor until one ends the line; `last` is that key.
FieldEditor::Outcome WindowKit::editLine(FieldEditor& editor, const FieldPlace& place,
                                         const Window& window, machine::KeyCode& last) {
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
  FieldEditor::Outcome outcome = FieldEditor::Outcome::kEditing;
  while (outcome == FieldEditor::Outcome::kEditing) {
    last = *nextKey(onMouse, true);
    outcome = editor.applyKey(last);
    show();
  }
  editor.dropSelection();
  DrawField(painter, place, editor, window.textAttribute);
  machine_.video.setCursorVisible(false);
  return outcome;
}

}  // namespace screen
