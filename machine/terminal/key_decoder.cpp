// Decoding works on the held bytes from the front: each step recognises one key, one mouse
// report or one sequence to drop, or stops because the bytes end inside a sequence. Escape
// sequences are recognised in this order: a key of the table (a prefix of one waits for
// more), a mouse report, any other well-formed CSI or SS3 sequence (dropped, so unknown
// keys never turn into stray characters), Alt with a letter, and else the ESC key alone.
#include "machine/terminal/key_decoder.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "machine/cp437.h"

namespace machine {
namespace {

constexpr char kEsc = '\x1b';

struct Recognition {
  enum Kind { kKey, kMouse, kShapeReport, kDropped, kIncomplete, kUnknown };
  Kind kind = kUnknown;
  std::size_t length = 0;
  KeyCode key = 0;
  std::optional<MouseEvent> mouse = std::nullopt;
  int shape = 0;  // the DECSCUSR number of a shape report
};

// Control bytes with a key of their own; every other byte below 0x80 is its character.
constexpr std::array<std::pair<char, KeyCode>, 5> kControlKeys = {{
    {'\r', key::kEnter},
    {'\n', key::kEnter},
    {'\t', key::kTab},
    {'\x7f', key::kBackspace},
    {'\b', key::kBackspace},
}};

KeyCode PlainKey(char byte) {
  for (const auto& [control, code] : kControlKeys) {
    if (byte == control) return code;
  }
  return CharKey(byte);
}

// The BIOS scan code of Alt with a letter, by keyboard row; 0 for anything else.
std::uint8_t AltScanCode(char letter) {
  struct Row {
    std::string_view letters;
    std::uint8_t firstScan;
  };
  constexpr std::array<Row, 3> kRows = {
      {{"QWERTYUIOP", 0x10}, {"ASDFGHJKL", 0x1E}, {"ZXCVBNM", 0x2C}}};
  char upper = (letter >= 'a' && letter <= 'z') ? char(letter - 'a' + 'A') : letter;
  for (const Row& row : kRows) {
    std::size_t at = row.letters.find(upper);
    if (at != std::string_view::npos) return std::uint8_t(row.firstScan + at);
  }
  return 0;
}

// A mouse report as a left-button event; other buttons and the wheel give nothing.
std::optional<MouseEvent> LeftButtonEvent(int code, int column, int row, bool released) {
  constexpr int kWheel = 64;
  constexpr int kButtonBits = 3;
  if ((code & kWheel) != 0 || (code & kButtonBits) != 0) return std::nullopt;
  return MouseEvent{column, row, !released};
}

Recognition FromTable(std::string_view text, const KeySequenceTable& sequences) {
  Recognition found{Recognition::kUnknown};
  for (const KeySequence& sequence : sequences) {
    if (text.starts_with(sequence.bytes) && sequence.bytes.size() > found.length) {
      found = {Recognition::kKey, sequence.bytes.size(), sequence.key};
    } else if (found.kind != Recognition::kKey && sequence.bytes.starts_with(text)) {
      found.kind = Recognition::kIncomplete;
    }
  }
  return found;
}

// Three decimal numbers separated by semicolons, and nothing else.
bool ParseThreeNumbers(std::string_view text, std::array<int, 3>& numbers) {
  const char* cursor = text.data();
  const char* stop = text.data() + text.size();
  for (std::size_t index = 0; index < numbers.size(); ++index) {
    if (index > 0 && (cursor == stop || *cursor++ != ';')) return false;
    auto [next, error] = std::from_chars(cursor, stop, numbers[index]);
    if (error != std::errc()) return false;
    cursor = next;
  }
  return cursor == stop;
}

// "ESC [ < code ; column ; row M" (pressed or dragged) or "... m" (released), 1-based cells.
Recognition SgrMouse(std::string_view text) {
  constexpr std::size_t kStart = 3;
  std::size_t end = text.find_first_not_of("0123456789;", kStart);
  if (end == std::string_view::npos) return {Recognition::kIncomplete};
  std::array<int, 3> numbers{};
  char last = text[end];
  if (last < 0x40 || last >= 0x7f) return {Recognition::kUnknown};
  const bool sgrEnd = last == 'M' || last == 'm';
  if (!sgrEnd || !ParseThreeNumbers(text.substr(kStart, end - kStart), numbers)) {
    return {Recognition::kDropped, end + 1};
  }
  return {Recognition::kMouse, end + 1, 0,
          LeftButtonEvent(numbers[0], numbers[1] - 1, numbers[2] - 1, last == 'm')};
}

// "ESC [ M b x y", each of the three a byte offset by 32 (cells counted from 1).
Recognition X10Mouse(std::string_view text) {
  constexpr std::size_t kLength = 6;
  if (text.size() < kLength) return {Recognition::kIncomplete};
  int code = std::uint8_t(text[3]) - 32;
  int column = std::uint8_t(text[4]) - 33;
  int row = std::uint8_t(text[5]) - 33;
  bool released = (code & 3) == 3;
  return {Recognition::kMouse, kLength, 0,
          LeftButtonEvent(released ? code & ~3 : code, column, row, released)};
}

// A CSI (ESC [ parameters final) or SS3 (ESC O final) sequence that no table names.
Recognition ControlSequence(std::string_view text) {
  if (text[1] == 'O') {
    if (text.size() < 3) return {Recognition::kIncomplete};
    return {text[2] >= 0x20 && text[2] < 0x7f ? Recognition::kDropped : Recognition::kUnknown, 3};
  }
  for (std::size_t at = 2; at < text.size(); ++at) {
    char byte = text[at];
    if (byte >= 0x40 && byte < 0x7f) return {Recognition::kDropped, at + 1};
    if (byte < 0x20 || byte >= 0x40) return {Recognition::kUnknown};
  }
  return {Recognition::kIncomplete};
}

// The DECSCUSR number in the answer to DECRQSS for the cursor shape: "1$r" (or "0$r", as
// older xterms answer), the number and " q".
std::optional<int> ShapeAnswer(std::string_view body) {
  constexpr std::size_t kFrame = 5;  // "1$r" and " q"
  const bool answer = body.size() > kFrame && (body[0] == '0' || body[0] == '1') &&
                      body.substr(1, 2) == "$r" && body.ends_with(" q");
  if (!answer) return std::nullopt;
  const std::string_view number = body.substr(3, body.size() - kFrame);
  int shape = 0;
  auto [next, error] = std::from_chars(number.data(), number.data() + number.size(), shape);
  if (error != std::errc() || next != number.data() + number.size()) return std::nullopt;
  return shape;
}

// A device control string (ESC P ... ESC \), a terminal's answer: the cursor shape's is
// reported, any other dropped. Only a digit after ESC P starts one (answers begin with "0"
// or "1"); anything else makes ESC P the Alt+P key.
Recognition DeviceControlString(std::string_view text) {
  constexpr std::string_view kEnd = "\x1b\\";
  if (text.size() == 2) return {Recognition::kIncomplete};
  if (text[2] < '0' || text[2] > '9') {
    return {Recognition::kKey, 2, ExtendedKey(AltScanCode('P'))};
  }
  const std::size_t end = text.find(kEnd, 2);
  if (end == std::string_view::npos) return {Recognition::kIncomplete};
  const std::size_t length = end + kEnd.size();
  const std::optional<int> shape = ShapeAnswer(text.substr(2, end - 2));
  if (!shape) return {Recognition::kDropped, length};
  return {.kind = Recognition::kShapeReport, .length = length, .shape = *shape};
}

Recognition RecognizeEscape(std::string_view text, const KeySequenceTable& sequences) {
  if (text.size() == 1) return {Recognition::kIncomplete};
  Recognition table = FromTable(text, sequences);
  if (table.kind != Recognition::kUnknown) return table;
  if (text.starts_with("\x1b[<")) return SgrMouse(text);
  if (text.starts_with("\x1b[M")) return X10Mouse(text);
  if (text[1] == '[' || text[1] == 'O') return ControlSequence(text);
  if (text[1] == 'P') return DeviceControlString(text);
  if (std::uint8_t scan = AltScanCode(text[1])) return {Recognition::kKey, 2, ExtendedKey(scan)};
  return {Recognition::kUnknown};
}

// A UTF-8 character as its code page 437 key; characters the code page lacks are dropped.
std::size_t DecodeUtf8(std::string_view text, bool final, DecodedInput out) {
  const Utf8Character character = FirstUtf8Character(text);
  if (character.kind == Utf8Character::kIncomplete) return final ? 1 : 0;
  if (character.kind == Utf8Character::kInvalid) return 1;
  if (std::uint8_t code = UnicodeToCp437(character.codePoint)) {
    out.keys.push_back(CharKey(char(code)));
  }
  return character.length;
}

}  // namespace

KeyDecoder::KeyDecoder(KeySequenceTable sequences) : sequences_(std::move(sequences)) {}

void KeyDecoder::decode(std::string_view bytes, TimePoint now, DecodedInput out) {
  if (holding() && now >= deadline()) consume(true, out);
  if (!bytes.empty()) lastByte_ = now;
  held_.append(bytes);
  consume(false, out);
}

void KeyDecoder::finish(DecodedInput out) { consume(true, out); }

// Decodes from the front of the held bytes until they end inside a sequence; with `final`
// nothing more can follow, so every step decodes something.
void KeyDecoder::consume(bool final, DecodedInput out) {
  std::size_t position = 0;
  while (position < held_.size()) {
    std::string_view text = std::string_view(held_).substr(position);
    std::size_t used = 1;
    if (text[0] == kEsc) {
      used = decodeEscape(text, final, out);
    } else if (std::uint8_t(text[0]) >= 0x80) {
      used = DecodeUtf8(text, final, out);
    } else {
      out.keys.push_back(PlainKey(text[0]));
    }
    if (used == 0) break;
    position += used;
  }
  held_.erase(0, position);
}

std::size_t KeyDecoder::decodeEscape(std::string_view text, bool final, DecodedInput out) {
  Recognition found = RecognizeEscape(text, sequences_);
  // Longer than any sequence a terminal sends, complete or not, it is no sequence: the ESC is
  // the ESC key and what follows is typed, however the bytes were split when they arrived.
  std::size_t extent = found.kind == Recognition::kIncomplete ? text.size() : found.length;
  if (extent > kLongestSequence) found = {Recognition::kUnknown};
  if (found.kind == Recognition::kIncomplete && !final) return 0;
  if (found.kind == Recognition::kIncomplete && text.size() == 2) {
    found = {Recognition::kKey, 2, ExtendedKey(AltScanCode(text[1]))};
    if (found.key == 0) found = {Recognition::kUnknown};
  }
  if (found.kind == Recognition::kKey) out.keys.push_back(found.key);
  if (found.kind == Recognition::kMouse && found.mouse) out.mouse.push_back(*found.mouse);
  if (found.kind == Recognition::kShapeReport) reportedShape_ = found.shape;
  if (found.kind != Recognition::kIncomplete && found.kind != Recognition::kUnknown) {
    return found.length;
  }
  out.keys.push_back(key::kEscape);
  return 1;
}

}  // namespace machine
