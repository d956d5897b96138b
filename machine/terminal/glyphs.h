// The character a terminal shows for each code page 437 code: its Unicode character when
// the locale is UTF-8; otherwise an ASCII stand-in, so that frames still read as frames
// (corners and joints "+", single lines "-" and "|", double horizontals "=", shades and
// blocks "#") and every other character outside ASCII shows as "?".
#pragma once

#include <array>
#include <cstdint>

namespace machine {

class GlyphTable {
 public:
  explicit GlyphTable(bool unicode);
  wchar_t glyph(std::uint8_t character) const { return glyphs_[character]; }

 private:
  std::array<wchar_t, 256> glyphs_{};
};

}  // namespace machine
