// Fixed-length text edits; the length of the text never changes.
#include "screen/kit/fixed_text.h"

namespace screen::fixed_text {

// The result is an index one past the last non-blank character: "AB  " gives 1 + 1 = 2, and an
// all-blank or empty text gives 0.
int TextEnd(const std::string& text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string::npos ? 0 : int(last) + 1;
}

int TrailingBlanks(const std::string& text) { return int(text.size()) - TextEnd(text); }

void Remove(std::string& text, int from, int count) {
  const std::size_t length = text.size();
  text.erase(std::size_t(from), std::size_t(count));
  // Erasing shortens the string, so resizing back to the old length pads the end with blanks:
  // "ABCD" with from 1 and count 2 becomes "AD  ".
  text.resize(length, ' ');
}

bool Insert(std::string& text, int at, std::string_view piece) {
  // Position `at` must be inside the text, and there must be at least as many trailing blanks as
  // the piece has characters.
  if (at >= int(text.size()) || TrailingBlanks(text) < int(piece.size())) return false;
  const std::size_t length = text.size();
  text.insert(std::size_t(at), piece);
  // Cutting back to the old length drops only the blanks the check made room for: "AB  " with "X"
  // at 0 becomes "XAB  " and then "XAB ".
  text.resize(length);
  return true;
}

}  // namespace screen::fixed_text
