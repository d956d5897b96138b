// REPRISE's main sequence on any machine: the shared steps with the delay entry and run.
#pragma once

#include "frame/command_line.h"
#include "machine/machine.h"
#include "screen/main_sequence.h"

namespace delay {

screen::ToolResult RunReprise(machine::Machine& machine, const frame::Arguments& arguments);

}  // namespace delay
