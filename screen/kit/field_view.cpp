// Drawing and mouse hits of an entry field.
#include "screen/kit/field_view.h"

namespace screen {

int FieldPlace::cellAt(const machine::MouseEvent& event) const {
  const int cell = event.column - column;
  // The spare place (cell equal to length) counts as a hit, so a click there puts the cursor after
  // the last cell.
  return event.row == row && cell >= 0 && cell <= length ? cell : -1;
}

FieldPlace PlaceInInterior(const Rect& interior, int column, int row, int length) {
  return {interior.left + column, interior.top + row, length};
}

std::uint8_t HighlightOf(std::uint8_t attribute) {
  // Swaps the two nibbles; the cast drops the bits that the shift moves past the byte.
  return std::uint8_t(attribute << 4 | attribute >> 4);
}

void DrawField(Painter& painter, const FieldPlace& place, std::string_view shown,
               std::uint8_t attribute, int selectionStart, int selectionEnd) {
  for (int cell = 0; cell < place.length; ++cell) {
    // The selection bounds are field cells and may lie before or past the field; such cells draw
    // plain.
    const bool selected = cell >= selectionStart && cell < selectionEnd;
    painter.put(place.column + cell, place.row, std::uint8_t(shown[std::size_t(cell)]),
                selected ? HighlightOf(attribute) : attribute);
  }
}

void DrawField(Painter& painter, const FieldPlace& place, const FieldEditor& editor,
               std::uint8_t attribute) {
  const int first = editor.firstShown();
  // Subtracting first turns buffer positions into cells: with first 5 and selection 7 to 9, cells
  // 2 and 3 are highlighted.
  DrawField(painter, place, std::string_view(editor.text()).substr(std::size_t(first)), attribute,
            editor.selectionStart() - first, editor.selectionEnd() - first);
}

void ShowFieldCursor(machine::VideoMemory& video, const FieldPlace& place,
                     const FieldEditor& editor) {
  // With cursor 12, first shown 5 and the field at column 20, the cursor stands at column 27.
  video.setCursor(place.column + editor.cursor() - editor.firstShown(), place.row);
  video.setCursorShape(editor.cursorShape());
  video.setCursorVisible(true);
}

void ApplyMouse(FieldEditor& editor, const FieldPlace& place, const machine::MouseEvent& event,
                MouseGesture gesture) {
  if (gesture == MouseGesture::kPress) {
    const int cell = place.cellAt(event);
    // A press outside the field changes nothing.
    if (cell >= 0) editor.placeCursor(editor.firstShown() + cell);
  } else if (event.row == place.row) {
    // Columns beyond either end pass through unbounded; the editor clamps them.
    editor.dragTo(editor.firstShown() + event.column - place.column);
  }
}

}  // namespace screen
