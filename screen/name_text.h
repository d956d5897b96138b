// File names as the file-name fields hold them. A name is bytes in the terminal's encoding,
// UTF-8, as the shell passes it and as the keyboard decodes typed characters; a field holds
// one code page 437 code per cell, as the screen shows it.
#pragma once

#include <string>
#include <string_view>

namespace screen {

// The field text of a name: ASCII characters as they are, every other UTF-8 character that
// the code page has as its code; a character the code page lacks, and a byte that is not
// UTF-8, shows as "?".
std::string FieldTextOfName(std::string_view name);
// The name a field text stands for: codes below 127 as they are, every other code as the
// UTF-8 of its character. It gives back every name that FieldTextOfName shows without "?".
std::string NameOfFieldText(std::string_view text);

}  // namespace screen
