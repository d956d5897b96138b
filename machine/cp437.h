// Code page 437, the PC's character set, as Unicode code points and UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace machine {

char32_t cp437ToUnicode(std::uint8_t character);
// The character as UTF-8 text; control codes 0..31 show as their CP437 glyphs.
std::string cp437ToUtf8(std::uint8_t character);
// The CP437 code of a Unicode code point, or 0 when the code page has none.
std::uint8_t unicodeToCp437(char32_t codePoint);

}  // namespace machine
