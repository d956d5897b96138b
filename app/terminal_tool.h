// Starting a tool on the real machine: the terminal, the keyboard, the clock and the
// speaker of this computer, with the terminal given back before the exit reason is printed.
#pragma once

#include "app/main_sequence.h"
#include "app/tool_profile.h"

namespace app {

int RunToolInTerminal(const ToolProfile& profile, int argc, char** argv);

}  // namespace app
