// A rectangle of screen cells, 0-based, both corners inclusive. An inverted rectangle
// (right < left or bottom < top) holds no cells.
#pragma once

namespace screen {

struct Rect {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;

  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  bool contains(int column, int row) const {
    return column >= left && column <= right && row >= top && row <= bottom;
  }
  Rect inset(int by) const { return {left + by, top + by, right - by, bottom - by}; }
  bool operator==(const Rect&) const = default;
};

}  // namespace screen
