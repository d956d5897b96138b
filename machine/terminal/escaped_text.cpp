// A UTF-8 character is taken whole when its lead byte, its length and its continuation bytes
// are right (see cp437.h); the C1 controls are two-byte characters C2 80 to C2 9F.
#include "machine/terminal/escaped_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "machine/cp437.h"

namespace machine {
namespace {

constexpr std::pair<char, const char*> kNamedEscapes[] = {
    {'\x1b', "\\e"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\t', "\\t"}};

void AppendEscaped(std::string& out, std::uint8_t byte) {
  for (auto [control, escape] : kNamedEscapes) {
    if (char(byte) == control) {
      out += escape;
      return;
    }
  }
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", byte);
  out += hex;
}

bool IsControl(std::uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

// The length of the UTF-8 character at the start of `text` when it is a well-formed,
// printable one beyond ASCII (not a C1 control); 0 otherwise.
std::size_t PrintableUtf8Length(std::string_view text) {
  const Utf8Character character = FirstUtf8Character(text);
  const bool printable = character.kind == Utf8Character::kComplete && character.codePoint >= 0xA0;
  return printable ? character.length : 0;
}

// The bytes at the start of `text` that go out as they are; 0 when the first is escaped.
std::size_t PlainLength(std::string_view text, bool utf8Locale) {
  const std::uint8_t byte = std::uint8_t(text[0]);
  if (byte >= 0x80 && utf8Locale) return PrintableUtf8Length(text);
  return IsControl(byte) || (byte >= 0x80 && byte < 0xA0) ? 0 : 1;
}

}  // namespace

std::string EscapedText(std::string_view text, bool utf8Locale) {
  std::string out;
  while (!text.empty()) {
    std::size_t plain = PlainLength(text, utf8Locale);
    if (plain == 0) AppendEscaped(out, std::uint8_t(text[0]));
    out.append(text.substr(0, plain));
    text.remove_prefix(std::max<std::size_t>(plain, 1));
  }
  return out;
}

}  // namespace machine
