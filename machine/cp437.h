// Code page 437, the PC's character set: its upper case, and its characters as Unicode code
// points and UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace machine {

// The letters a to z turned into A to Z, as the PC shows and types names in upper case; every
// other character stays as it is.
char UpperCase(char c);
std::string UpperCase(std::string text);

char32_t Cp437ToUnicode(std::uint8_t character);
// The character as UTF-8 text; control codes 0..31 show as their CP437 glyphs.
std::string Cp437ToUtf8(std::uint8_t character);
// A code point below 0x10000 as UTF-8.
std::string EncodeUtf8(char32_t c);
// The CP437 code of a Unicode code point, or 0 when the code page has none.
std::uint8_t UnicodeToCp437(char32_t codePoint);

// The UTF-8 character at the start of a text that is not empty: complete (its length and
// code point), incomplete (the text ends inside it) or invalid (a byte that starts no
// character, or a lead byte without its continuation bytes; length 1).
struct Utf8Character {
  enum Kind { kComplete, kIncomplete, kInvalid };
  Kind kind = kInvalid;
  std::size_t length = 1;
  char32_t codePoint = 0;
};
Utf8Character FirstUtf8Character(std::string_view text);

}  // namespace machine
