// The full 256-entry table of code page 437 with its graphic glyphs for 0..31 and 127.
#include "machine/cp437.h"

#include <array>

namespace machine {
namespace {

// The table keeps its rows as written.
// clang-format off
constexpr std::array<char32_t, 256> kTable = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 32..126 are ASCII and filled in below; 127 is the house.
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

char32_t LookUp(std::uint8_t character) {
  // Bytes 32 to 126 come straight through as their own code points, which is why the table leaves
  // those entries zero; every other byte, 127 included, is read from the table.
  if (character >= 32 && character < 127) return character;
  return kTable[character];
}

// The length of the UTF-8 character a lead byte starts, or 0 for a byte that starts none.
std::size_t Utf8Length(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 could only start overlong two-byte forms, and leads past F4 would go beyond
  // U+10FFFF, so these give 0, as a stray continuation byte 80..BF does.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

// Only ASCII letters change; bytes above 127 pass through unchanged, whatever CP437 letter they
// hold.
char UpperCase(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

std::string UpperCase(std::string text) {
  for (char& c : text) c = UpperCase(c);
  return text;
}

Utf8Character FirstUtf8Character(std::string_view text) {
  const std::size_t length = Utf8Length(std::uint8_t(text[0]));
  // An invalid lead gives the default result, kInvalid with length 1, so a caller can skip one
  // byte.
  if (length == 0) return {};
  // A valid lead whose continuation bytes have not all arrived counts as incomplete rather than
  // invalid, so more text may still finish it.
  if (text.size() < length) return {Utf8Character::kIncomplete};
  // The mask keeps the lead's payload bits: for length 2, 0x7F >> 2 is 0x1F (five bits); for 3 it
  // is 0x0F; for 4 it is 0x07.
  char32_t codePoint = length == 1 ? char32_t(text[0]) : std::uint8_t(text[0]) & (0x7F >> length);
  for (std::size_t at = 1; at < length; ++at) {
    const std::uint8_t byte = std::uint8_t(text[at]);
    if ((byte & 0xC0) != 0x80) return {};
    // For E2 94 80: 0x02, then 0x02 << 6 | 0x14 = 0x94, then 0x94 << 6 | 0x00 = 0x2500.
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  return {Utf8Character::kComplete, length, codePoint};
}

char32_t Cp437ToUnicode(std::uint8_t character) { return LookUp(character); }

std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    // For U+00E9: 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    // Everything from 0x800 up gets three bytes.
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
  return out;
}

std::string Cp437ToUtf8(std::uint8_t character) { return EncodeUtf8(LookUp(character)); }

std::uint8_t UnicodeToCp437(char32_t codePoint) {
  // The search starts at 1, so table entry 0 never matches; the first byte whose code point
  // matches wins.
  for (int c = 1; c < 256; ++c) {
    if (LookUp(std::uint8_t(c)) == codePoint) return std::uint8_t(c);
  }
  // This is reached only when no byte from 1 to 255 matched.
  return codePoint == U' ' ? ' ' : 0;
}

}  // namespace machine
