// Starting a tool on the real machine: the terminal, the keyboard, the clock and the
// speaker of this computer, with the terminal given back before the exit reason is printed.
#pragma once

#include <functional>
#include <string>

#include "frame/tool.h"
#include "screen/main_sequence.h"

namespace screen {

using ToolRunner = std::function<ToolResult(machine::Machine&, const frame::Arguments& arguments)>;

int RunToolInTerminal(frame::Tool tool, const ToolRunner& runTool, int argc, char** argv);

}  // namespace screen
