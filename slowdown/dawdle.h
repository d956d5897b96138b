// DAWDLE: its profile (names, layout, prompts, no step between the form and target
// preparation, the slow-down run) and its main sequence on any machine.
#pragma once

#include "app/main_sequence.h"
#include "app/tool_profile.h"
#include "frame/command_line.h"
#include "machine/machine.h"

namespace slowdown {

const app::ToolProfile& DawdleProfile();
app::ToolResult RunDawdle(machine::Machine& machine, const frame::Arguments& arguments);

}  // namespace slowdown
