// The kit's record of one open window: where it stands, how it is framed and shadowed,
// its current text attribute and cursor, and the caller's save area that holds what the
// window covers.
#pragma once

#include <cstdint>

#include "screen/kit/border_styles.h"
#include "screen/kit/rect.h"
#include "screen/kit/save_area.h"

namespace screen {

// Bits of a window's frame code.
namespace frame_code {
constexpr std::uint8_t kStyleMask = 0x0F;
constexpr std::uint8_t kShadow = 0x10;
constexpr std::uint8_t kSeeThroughShadow = 0x20;
constexpr std::uint8_t kOpeningAnimation = 0x80;
}  // namespace frame_code

struct Window {
  Rect outer;  // frame included, 0-based screen cells
  std::uint8_t frameCode = 0;
  std::uint8_t textAttribute = 0;
  int cursorColumn = 0;  // interior position
  int cursorRow = 0;
  SaveArea* saveArea = nullptr;

  const FrameGlyphs* glyphs() const { return FrameGlyphsFor(frameCode & frame_code::kStyleMask); }
  // The area inside the frame; a window without a frame is all interior.
  Rect interior() const { return glyphs() ? outer.inset(1) : outer; }
  bool hasShadow() const { return frameCode & frame_code::kShadow; }
  bool seeThroughShadow() const { return frameCode & frame_code::kSeeThroughShadow; }
  bool opensAnimated() const { return frameCode & frame_code::kOpeningAnimation; }
};

}  // namespace screen
