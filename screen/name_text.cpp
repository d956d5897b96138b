// Code 127 and the codes above it are the code page's own characters (127 is the house);
// the codes below are ASCII, so a name in plain ASCII is the same text in both forms.
#include "screen/name_text.h"

#include "machine/cp437.h"

namespace screen {
namespace {

constexpr std::uint8_t kFirstCodePageCharacter = 127;
constexpr char kStandIn = '?';

}  // namespace

std::string FieldTextOfName(std::string_view name) {
  std::string text;
  while (!name.empty()) {
    const machine::Utf8Character character = machine::FirstUtf8Character(name);
    const bool complete = character.kind == machine::Utf8Character::kComplete;
    const std::uint8_t code = complete ? machine::UnicodeToCp437(character.codePoint) : 0;
    if (complete && character.codePoint < kFirstCodePageCharacter) {
      text += char(character.codePoint);
    } else {
      text += code >= kFirstCodePageCharacter ? char(code) : kStandIn;
    }
    name.remove_prefix(complete ? character.length : 1);
  }
  return text;
}

std::string NameOfFieldText(std::string_view text) {
  std::string name;
  for (char c : text) {
    const std::uint8_t code = std::uint8_t(c);
    name += code < kFirstCodePageCharacter ? std::string(1, c) : machine::Cp437ToUtf8(code);
  }
  return name;
}

}  // namespace screen
