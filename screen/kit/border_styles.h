// The frame styles a window or a field box can have, as code-page-437 line characters:
// style 1 single line, style 2 double line; any other style draws no frame.
#pragma once

#include <cstdint>

namespace screen {

struct FrameGlyphs {
  std::uint8_t topLeft;
  std::uint8_t topRight;
  std::uint8_t bottomLeft;
  std::uint8_t bottomRight;
  std::uint8_t horizontal;
  std::uint8_t vertical;
};

// The glyphs of a frame style, or nullptr for a style without a frame.
const FrameGlyphs* FrameGlyphsFor(int style);

}  // namespace screen
