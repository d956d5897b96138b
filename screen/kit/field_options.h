// The option bits of an entry field (forms and single-line entry). The tools' file-name
// fields pass 0x012E (keep the text, upper case, editing keys, selection, return when
// idle); the delay fields pass 0 (text cleared, digits only through the allowed list,
// overwrite, only the cursor keys, Backspace and Ctrl+End).
#pragma once

#include <cstdint>

namespace screen::field_option {

constexpr std::uint16_t kEndWhenFull = 0x0001;    // a character typed into the last cell ends the edit
constexpr std::uint16_t kKeepText = 0x0002;       // keep and show the buffer's text (else blank it)
constexpr std::uint16_t kUpperCase = 0x0004;      // letters a to z are taken as A to Z
constexpr std::uint16_t kEditingKeys = 0x0008;    // Home, End, Ins and Del are active
constexpr std::uint16_t kStartInInsert = 0x0010;  // the field starts in insert mode
constexpr std::uint16_t kSelection = 0x0020;      // activation selects, Ctrl+Left/Right and drags extend
constexpr std::uint16_t kReturnWhenIdle = 0x0100;  // EditForm returns as soon as no key is pending

}  // namespace screen::field_option
