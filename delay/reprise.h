// REPRISE: its profile (names, layout, prompts, the delay entry after the form, the delay
// run) and its main sequence on any machine.
#pragma once

#include "frame/command_line.h"
#include "machine/machine.h"
#include "screen/main_sequence.h"
#include "screen/tool_profile.h"

namespace delay {

const screen::ToolProfile& RepriseProfile();
screen::ToolResult RunReprise(machine::Machine& machine, const frame::Arguments& arguments);

}  // namespace delay
