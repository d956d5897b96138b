// Writes cells into the video memory, keeping to a clip rectangle (the whole screen by
// default): every drawing operation of the kit goes through a painter, so nothing is ever
// written outside the screen or outside the window it belongs to.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/video_memory.h"
#include "screen/kit/border_styles.h"
#include "screen/kit/rect.h"

namespace screen {

inline constexpr Rect kWholeScreen{0, 0, machine::VideoMemory::kColumns - 1,
                                   machine::VideoMemory::kRows - 1};

class Painter {
 public:
  explicit Painter(machine::VideoMemory& video, const Rect& clip = kWholeScreen);

  void put(int column, int row, std::uint8_t character, std::uint8_t attribute);
  void fill(const Rect& area, std::uint8_t character, std::uint8_t attribute);
  // Writes the text along one row, without wrapping.
  void text(int column, int row, std::string_view text, std::uint8_t attribute);
  // Draws the outline of the rectangle with the glyphs; the inside is left alone.
  void border(const Rect& outline, const BorderGlyphs& glyphs, std::uint8_t attribute);
  // Moves the rows of the area up by one; the bottom row becomes blanks in the attribute.
  void scrollUp(const Rect& area, std::uint8_t attribute);

 private:
  machine::VideoMemory& video_;
  Rect clip_;
};

}  // namespace screen
