// The character a terminal shows for each code page 437 code: its Unicode character when
// the locale is UTF-8. Otherwise the lines and corners of frames come from the terminal's
// line-drawing set (terminfo's acsc, entered with smacs): single lines exactly, double lines
// as the set's double lines where acsc offers them and else as its single lines. Where the
// set lacks a character, or the terminal has none, an ASCII stand-in shows (corners and
// joints "+", single lines "-" and "|", double horizontals "="); shades and blocks are "#"
// and every other character outside ASCII shows as "?".
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace machine {

struct Glyph {
  char32_t character = U' ';
  bool lineDrawing = false;  // a character of the line-drawing set, not of the locale
  bool operator==(const Glyph&) const = default;
};

class GlyphTable {
 public:
  // `lineDrawingPairs` is terminfo's acsc (pairs of a VT100 line-drawing name and the
  // terminal's character for it); empty where the terminal has no line-drawing set.
  GlyphTable(bool unicode, std::string_view lineDrawingPairs);
  Glyph glyph(std::uint8_t character) const { return glyphs_[character]; }

 private:
  std::array<Glyph, 256> glyphs_{};
};

}  // namespace machine
