// REPRISE's main sequence on any machine: the shared steps with the delay entry and run.
#pragma once

#include <string>

#include "machine/machine.h"
#include "screen/main_sequence.h"

namespace delay {

screen::ToolResult RunReprise(machine::Machine& machine, const std::string& commandText);

}  // namespace delay
