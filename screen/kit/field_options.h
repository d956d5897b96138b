// The option bits of an entry field (forms and single-line entry); a field's options are
// these bits or-ed together, e.g. kKeepText | kUpperCase | kEditingKeys. Options 0 give a
// field whose text is cleared, typed in overwrite mode, with only the cursor keys,
// Backspace and Ctrl+End (insert mode on and off) active.
#pragma once

#include <cstdint>

namespace screen::field_option {

constexpr std::uint16_t kEndWhenFull =
    0x0001;                                   // a character typed into the last cell ends the edit
constexpr std::uint16_t kKeepText = 0x0002;   // keep and show the buffer's text (else blank it)
constexpr std::uint16_t kUpperCase = 0x0004;  // letters a to z are taken as A to Z
constexpr std::uint16_t kEditingKeys = 0x0008;    // Home, End, Ins and Del are active
constexpr std::uint16_t kStartInInsert = 0x0010;  // the field starts in insert mode
constexpr std::uint16_t kSelection =
    0x0020;  // activation selects, Ctrl+Left/Right and drags extend
constexpr std::uint16_t kReturnWhenIdle = 0x0100;  // EditForm returns as soon as no key is pending

}  // namespace screen::field_option
