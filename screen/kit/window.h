// The kit's record of one open window: where it stands, its border and shadow,
// its current text attribute and cursor, and the caller's save area that holds what the
// window covers.
#pragma once

#include <cstdint>

#include "screen/kit/border_styles.h"
#include "screen/kit/rect.h"
#include "screen/kit/save_area.h"

namespace screen {

struct Window {
  Rect outer;  // border included, 0-based screen cells
  std::uint8_t borderCode = 0;
  std::uint8_t textAttribute = 0;
  int cursorColumn = 0;  // interior position
  int cursorRow = 0;
  SaveArea* saveArea = nullptr;

  const BorderGlyphs* glyphs() const {
    return BorderGlyphsFor(borderCode & border_code::kStyleMask);
  }
  // The area inside the border; a window without a border is all interior.
  Rect interior() const { return glyphs() ? outer.inset(1) : outer; }
  // Whether the 0-based interior position lies inside the interior.
  bool holdsInteriorPlace(int column, int row) const {
    const Rect inside = interior();
    return inside.contains(inside.left + column, inside.top + row);
  }
  bool hasShadow() const { return borderCode & border_code::kShadow; }
  bool seeThroughShadow() const { return borderCode & border_code::kSeeThroughShadow; }
  bool opensAnimated() const { return borderCode & border_code::kOpeningAnimation; }
};

}  // namespace screen
