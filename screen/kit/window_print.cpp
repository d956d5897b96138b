// PrintAt: text flows from an interior position. A character written into the last
// interior column moves the writing position to column 0 of the next row at once; carriage
// return, line feed and "~" do the same without writing. Moving below the last row first
// scrolls the interior up one row, so text that reaches the last cell of the last row
// scrolls the window even when nothing follows it.
#include "screen/kit/window_kit.h"

#include "screen/kit/painter.h"

namespace screen {
namespace {

bool StartsNewRow(char character) {
  return character == '\r' || character == '\n' || character == '~';
}

}  // namespace

std::int16_t WindowKit::PrintAt(std::int16_t window, std::int16_t column, std::int16_t row,
                                std::int16_t attribute, const std::string& text) {
  const Window* open = openWindow(window);
  if (!open) return refusalOf(window);
  if (!open->holdsInteriorPlace(column, row)) return kOffTheScreen;
  const std::uint8_t shown = attribute == 0 ? open->textAttribute : std::uint8_t(attribute);
  writeFlowing(*open, column, row, shown, text);
  return kOk;
}

void WindowKit::writeFlowing(const Window& window, int column, int row, std::uint8_t attribute,
                             const std::string& text) {
  const Rect interior = window.interior();
  Painter painter(machine_.video, interior);
  for (char character : text) {
    if (!StartsNewRow(character)) {
      painter.put(interior.left + column, interior.top + row, std::uint8_t(character), attribute);
      if (++column < interior.width()) continue;
    }
    column = 0;
    if (++row == interior.height()) {
      painter.scrollUp(interior, attribute);
      row = interior.height() - 1;
    }
  }
}

}  // namespace screen
