// Text for standard error with nothing in it that acts on a terminal: file names may hold any
// byte, and a name printed raw could retitle the window, move the cursor or split a one-line
// message. Control bytes are shown as C escapes (\e for ESC, \n, \r, \t, and \xNN for the
// others); so are the C1 controls (U+0080 to U+009F) and, in a UTF-8 locale, bytes that do
// not form UTF-8 characters, or in another locale the bytes 0x80 to 0x9F, which 8-bit
// terminals take as controls. Printable characters, in any script, stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace machine {

std::string EscapedText(std::string_view text, bool utf8Locale);

}  // namespace machine
