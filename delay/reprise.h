// REPRISE: its profile (names, layout, prompts, the delay entry after the form, the delay
// run) and its main sequence on any machine.
#pragma once

#include "app/main_sequence.h"
#include "app/tool_profile.h"
#include "frame/command_line.h"
#include "machine/machine.h"

namespace delay {

const app::ToolProfile& RepriseProfile();
app::ToolResult RunReprise(machine::Machine& machine, const frame::Arguments& arguments);

}  // namespace delay
