// The ASCII stand-ins of the box-drawing and block range 0xB0..0xDF, one character each.
#include "machine/terminal/glyphs.h"

#include <string_view>

#include "machine/cp437.h"

namespace machine {
namespace {

constexpr std::uint8_t kBoxFirst = 0xB0;
// 0xB0-0xB2 shades, 0xB3-0xDA lines and joints, 0xDB-0xDF blocks.
constexpr std::string_view kBoxStandIns =
    "###|++++++|+++++++++-++++++++=+++++++++++++#####";

wchar_t AsciiStandIn(std::uint8_t character) {
  if (character >= 0x20 && character < 0x7F) return character;
  if (character == 0 || character == 0xFF) return L' ';
  if (character >= kBoxFirst && character - kBoxFirst < int(kBoxStandIns.size())) {
    return kBoxStandIns[character - kBoxFirst];
  }
  return L'?';
}

}  // namespace

GlyphTable::GlyphTable(bool unicode) {
  for (int character = 0; character < 256; ++character) {
    auto code = std::uint8_t(character);
    glyphs_[code] = unicode ? wchar_t(Cp437ToUnicode(code)) : AsciiStandIn(code);
  }
}

}  // namespace machine
