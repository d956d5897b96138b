// The PC's colour text screen as plain memory: 80 x 25 cells, each a code-page-437
// character and an attribute byte, plus the hardware text cursor with its shape. The window
// kit writes here and nowhere else; a backend turns the cells into something a person can
// see.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

// The text cursor's shapes: the PC's normal one (an underline) and the full block, which
// editors show in insert mode.
enum class CursorShape : std::uint8_t { kNormal, kBlock };

class VideoMemory {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  // Cells are addressed 0-based: column 0..79, row 0..24.
  Cell& at(int column, int row) { return cells_[index(column, row)]; }
  const Cell& at(int column, int row) const { return cells_[index(column, row)]; }
  static bool contains(int column, int row) {
    return column >= 0 && column < kColumns && row >= 0 && row < kRows;
  }

  void setCursor(int column, int row) {
    cursorColumn_ = column;
    cursorRow_ = row;
  }
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }
  void setCursorShape(CursorShape shape) { cursorShape_ = shape; }
  int cursorColumn() const { return cursorColumn_; }
  int cursorRow() const { return cursorRow_; }
  bool cursorVisible() const { return cursorVisible_; }
  CursorShape cursorShape() const { return cursorShape_; }

 private:
  static int index(int column, int row) { return row * kColumns + column; }
  std::array<Cell, kColumns * kRows> cells_{};
  int cursorColumn_ = 0;
  int cursorRow_ = 0;
  bool cursorVisible_ = false;
  CursorShape cursorShape_ = CursorShape::kNormal;
};

}  // namespace machine
