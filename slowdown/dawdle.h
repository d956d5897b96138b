// DAWDLE: its profile (names, layout, prompts, no step between the form and target
// preparation, the slow-down run) and its main sequence on any machine.
#pragma once

#include "frame/command_line.h"
#include "machine/machine.h"
#include "screen/main_sequence.h"
#include "screen/tool_profile.h"

namespace slowdown {

const screen::ToolProfile& DawdleProfile();
screen::ToolResult RunDawdle(machine::Machine& machine, const frame::Arguments& arguments);

}  // namespace slowdown
