// Cell painting: each operation reduces to `put`, which drops cells outside the clip.
#include "screen/kit/painter.h"

#include <algorithm>

namespace screen {

// The clip is narrowed to the screen, so later writes never index outside video memory; a clip
// lying wholly off the screen becomes inverted and holds no cells.
Painter::Painter(machine::VideoMemory& video, const Rect& clip)
    : video_(video),
      clip_{std::max(clip.left, kWholeScreen.left), std::max(clip.top, kWholeScreen.top),
            std::min(clip.right, kWholeScreen.right), std::min(clip.bottom, kWholeScreen.bottom)} {}

void Painter::put(int column, int row, std::uint8_t character, std::uint8_t attribute) {
  // A cell outside the clip is silently dropped, so callers may pass areas and texts that run past
  // it.
  if (clip_.contains(column, row)) video_.at(column, row) = {character, attribute};
}

void Painter::fill(const Rect& area, std::uint8_t character, std::uint8_t attribute) {
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int column = area.left; column <= area.right; ++column) {
      put(column, row, character, attribute);
    }
  }
}

void Painter::text(int column, int row, std::string_view text, std::uint8_t attribute) {
  // The column advances once per character, and characters past the clip's right edge are dropped
  // rather than wrapped.
  for (char character : text) put(column++, row, std::uint8_t(character), attribute);
}

void Painter::border(const Rect& outline, const BorderGlyphs& glyphs, std::uint8_t attribute) {
  fill({outline.left, outline.top, outline.right, outline.top}, glyphs.horizontal, attribute);
  fill({outline.left, outline.bottom, outline.right, outline.bottom}, glyphs.horizontal, attribute);
  fill({outline.left, outline.top, outline.left, outline.bottom}, glyphs.vertical, attribute);
  fill({outline.right, outline.top, outline.right, outline.bottom}, glyphs.vertical, attribute);
  // Corners go last so they overwrite the edge glyphs that the four fills left at the corner
  // cells.
  put(outline.left, outline.top, glyphs.topLeft, attribute);
  put(outline.right, outline.top, glyphs.topRight, attribute);
  put(outline.left, outline.bottom, glyphs.bottomLeft, attribute);
  put(outline.right, outline.bottom, glyphs.bottomRight, attribute);
}

void Painter::scrollUp(const Rect& area, std::uint8_t attribute) {
  // Rows are visited top down, so each row copies the row below before that row is itself
  // replaced; the last row is left to be blanked below.
  for (int row = area.top; row < area.bottom; ++row) {
    for (int column = area.left; column <= area.right; ++column) {
      // A cell moves only when both its source and its destination lie inside the clip, so nothing
      // outside the clip is read into it or written.
      if (clip_.contains(column, row) && clip_.contains(column, row + 1)) {
        video_.at(column, row) = video_.at(column, row + 1);
      }
    }
  }
  // The blanked bottom row goes through fill, so it is clipped like any other drawing.
  fill({area.left, area.bottom, area.right, area.bottom}, ' ', attribute);
}

}  // namespace screen
