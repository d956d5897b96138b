// A field's buffer is a text of fixed length: removing characters pulls the rest left and
// fills the end with blanks; inserting pushes the rest right into the trailing blanks and
// is refused when there are not enough of them.
#pragma once

#include <string>
#include <string_view>

namespace screen::fixed_text {

// The position right after the last non-blank character (0 for an all-blank text).
int TextEnd(const std::string& text);
int TrailingBlanks(const std::string& text);
void Remove(std::string& text, int from, int count);
// Inserts the piece before position `at`; false, and the text unchanged, when it does not fit.
bool Insert(std::string& text, int at, std::string_view piece);

}  // namespace screen::fixed_text
