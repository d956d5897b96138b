// Why a source is refused, on the main window's last row where "Press [ESC] to Exit" stood.
#pragma once

#include <string>

#include "screen/tool_screen.h"

namespace screen {

// Shows the refusal ("NAME is a PACKED file.", ...): `name` is the source's name in upper
// case, `reason` the refusal's text after it. A packed source of a name of up to 8.3
// characters (`packed`) is shown as the tools always showed it: the start of the row
// blanked up to "[ESC]", the message from column 24, wrapping where it reaches the last
// column. Every other refusal first blanks the exit hint and fits on the row.
void ShowRefusal(const ToolScreen& screen, const std::string& name, const std::string& reason,
                 bool packed);

}  // namespace screen
