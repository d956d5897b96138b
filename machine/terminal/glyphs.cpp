// The ASCII stand-ins of the box-drawing and block range 0xB0..0xDF, one character each, and
// the VT100 line-drawing names of the lines and joints 0xB3..0xDA: the single-line name of
// each (a joint of single and double lines takes the single one) and the double-line name
// of the double ones (the names ncurses gives the double lines in acsc).
#include "machine/terminal/glyphs.h"

#include "machine/cp437.h"

namespace machine {
namespace {

constexpr std::uint8_t kBoxFirst = 0xB0;
// 0xB0-0xB2 shades, 0xB3-0xDA lines and joints, 0xDB-0xDF blocks.
constexpr std::string_view kBoxStandIns = "###|++++++|+++++++++-++++++++=+++++++++++++#####";
constexpr std::uint8_t kLinesFirst = 0xB3;
constexpr std::string_view kSingleLineNames = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
constexpr std::string_view kDoubleLineNames = "      GYBA           DCHIFRE            ";

wchar_t AsciiStandIn(std::uint8_t character) {
  if (character >= 0x20 && character < 0x7F) return character;
  if (character == 0 || character == 0xFF) return L' ';
  if (character >= kBoxFirst && character - kBoxFirst < int(kBoxStandIns.size())) {
    return kBoxStandIns[character - kBoxFirst];
  }
  return L'?';
}

// The terminal's character for a line-drawing name, or 0 when acsc has none.
char TerminalCharacter(std::string_view pairs, char name) {
  for (std::size_t at = 0; at + 1 < pairs.size(); at += 2) {
    if (pairs[at] == name) return pairs[at + 1];
  }
  return 0;
}

// A line or joint from the line-drawing set, or the ASCII stand-in.
Glyph LineGlyph(std::uint8_t character, std::string_view pairs) {
  const std::size_t index = character - kLinesFirst;
  if (index < kSingleLineNames.size()) {
    for (char name : {kDoubleLineNames[index], kSingleLineNames[index]}) {
      const char shown = name == ' ' ? 0 : TerminalCharacter(pairs, name);
      if (shown != 0) return {char32_t(shown), true};
    }
  }
  return {char32_t(AsciiStandIn(character)), false};
}

}  // namespace

GlyphTable::GlyphTable(bool unicode, std::string_view lineDrawingPairs) {
  for (int character = 0; character < 256; ++character) {
    auto code = std::uint8_t(character);
    glyphs_[code] =
        unicode ? Glyph{Cp437ToUnicode(code), false} : LineGlyph(code, lineDrawingPairs);
  }
}

}  // namespace machine
