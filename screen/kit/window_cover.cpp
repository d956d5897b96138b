// Walks the covered cells once, in one place, for saving, restoring and shadowing.
#include "screen/kit/window_cover.h"

namespace screen {
namespace {

constexpr std::uint8_t kShadowAttribute = 0x08;

// Calls visit(column, row) for every shadow cell of the rectangle.
template <typename Visit>
void ForEachShadowCell(const Rect& outer, Visit visit) {
  // The shadow row is visited from left + 1 to right + 1, and the column only down to bottom, so
  // the corner at (right + 1, bottom + 1) comes once. Example: outer 9 to 19 by 3 to 7 gives row 8
  // at columns 10 to 20 and column 20 at rows 4 to 7.
  for (int column = outer.left + 1; column <= outer.right + 1; ++column) {
    visit(column, outer.bottom + 1);
  }
  for (int row = outer.top + 1; row <= outer.bottom; ++row) visit(outer.right + 1, row);
}

// Calls visit(cell, saveIndex) for every covered cell that lies on the screen.
template <typename Visit>
void ForEachCoveredCell(const Window& window, Visit visit) {
  const Rect& outer = window.outer;
  // One column wider than the rectangle, to hold the shadow column; the shadow row falls at save
  // row height, one below the rectangle's last row.
  const int savedWidth = outer.width() + 1;
  auto onScreen = [&](int column, int row) {
    // Cells off the screen get no visit, so their slots stay 0 when saving and are skipped when
    // restoring.
    if (machine::VideoMemory::contains(column, row)) {
      visit(column, row, (row - outer.top) * savedWidth + (column - outer.left));
    }
  };
  for (int row = outer.top; row <= outer.bottom; ++row) {
    for (int column = outer.left; column <= outer.right; ++column) onScreen(column, row);
  }
  if (window.hasShadow()) ForEachShadowCell(outer, onScreen);
}

}  // namespace

void SaveCoveredCells(const machine::VideoMemory& video, const Window& window, SaveArea& save) {
  // (width + 1) x (height + 1) zeroed slots; each saved cell holds its character in the low byte
  // and its attribute in the high byte.
  save.assign(std::size_t(window.outer.width() + 1) * std::size_t(window.outer.height() + 1), 0);
  ForEachCoveredCell(window, [&](int column, int row, int index) {
    const machine::Cell& cell = video.at(column, row);
    save[index] = std::uint16_t(cell.character | cell.attribute << 8);
  });
}

void RestoreCoveredCells(machine::VideoMemory& video, const Window& window, const SaveArea& save) {
  ForEachCoveredCell(window, [&](int column, int row, int index) {
    // Only slots that the save area actually holds are written back.
    if (std::size_t(index) >= save.size()) return;
    video.at(column, row) = {std::uint8_t(save[index] & 0xFF), std::uint8_t(save[index] >> 8)};
  });
}

void DrawShadow(machine::VideoMemory& video, const Window& window) {
  ForEachShadowCell(window.outer, [&](int column, int row) {
    if (!machine::VideoMemory::contains(column, row)) return;
    machine::Cell& cell = video.at(column, row);
    // A see-through shadow keeps the characters and changes only the attribute.
    if (!window.seeThroughShadow()) cell.character = ' ';
    cell.attribute = kShadowAttribute;
  });
}

}  // namespace screen
