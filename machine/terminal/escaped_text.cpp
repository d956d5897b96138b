// A UTF-8 character is taken whole when its lead byte, its length and its continuation bytes
// are right; the C1 controls are two-byte characters C2 80 to C2 9F.
#include "machine/terminal/escaped_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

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

// The length of a UTF-8 character from its lead byte; 0 for a byte that leads none.
std::size_t Utf8Length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The length of the UTF-8 character at the start of `text` when it is a well-formed,
// printable one beyond ASCII; 0 otherwise.
std::size_t PrintableUtf8Length(std::string_view text) {
  const std::size_t length = Utf8Length(std::uint8_t(text[0]));
  if (length == 0 || text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((std::uint8_t(text[i]) & 0xC0) != 0x80) return 0;
  }
  const bool c1Control = std::uint8_t(text[0]) == 0xC2 && std::uint8_t(text[1]) < 0xA0;
  return c1Control ? 0 : length;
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
