// DAWDLE's main sequence on any machine: the shared steps with the slow-down run.
#pragma once

#include "frame/command_line.h"
#include "machine/machine.h"
#include "screen/main_sequence.h"

namespace slowdown {

screen::ToolResult RunDawdle(machine::Machine& machine, const frame::Arguments& arguments);

}  // namespace slowdown
