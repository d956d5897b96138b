// An entry field on the screen: where its first cell stands (0-based screen cells) and how
// long it is; the spare place for the cursor follows the last cell. Drawing shows the text
// in the window's text attribute and the selection in that attribute with its halves
// exchanged (0x1B becomes 0xB1); the mouse acts on the field through the same editor the
// keys use.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/input.h"
#include "machine/video_memory.h"
#include "screen/kit/field_editor.h"
#include "screen/kit/painter.h"
#include "screen/kit/rect.h"

namespace screen {

enum class MouseGesture { kPress, kDrag };

struct FieldPlace {
  int column = 0;
  int row = 0;
  int length = 0;

  // The field's cell under the mouse, the spare place included, or -1 when outside.
  int cellAt(const machine::MouseEvent& event) const;
};

// The field whose first cell is at interior (column, row) of the window's interior.
FieldPlace PlaceInInterior(const Rect& interior, int column, int row, int length);

std::uint8_t HighlightOf(std::uint8_t attribute);

// Shows the first cells of `shown`, those from selectionStart to selectionEnd highlighted.
void DrawField(Painter& painter, const FieldPlace& place, std::string_view shown,
               std::uint8_t attribute, int selectionStart = 0, int selectionEnd = 0);
// Shows the editor's text from its first shown position, with its selection.
void DrawField(Painter& painter, const FieldPlace& place, const FieldEditor& editor,
               std::uint8_t attribute);
// Shows the text cursor on the editor's cursor cell, in the shape the editor gives.
void ShowFieldCursor(machine::VideoMemory& video, const FieldPlace& place,
                     const FieldEditor& editor);
// A press on a cell puts the cursor there; a drag along the field's row extends the
// selection, scrolling the text when it goes past either end of the field.
void ApplyMouse(FieldEditor& editor, const FieldPlace& place, const machine::MouseEvent& event,
                MouseGesture gesture);

}  // namespace screen
