// The question after a run stopped with ESC: keep the partial target or delete it.
#pragma once

#include <string>

#include "frame/tool.h"
#include "machine/machine.h"
#include "screen/window_kit.h"

namespace screen {

// Asks "Keep ...? (Y/N)" on the main window's last row and waits for Y or N. Returns
// true for Y. For N the caller deletes the target and then calls ReportDeleted.
bool AskKeepTarget(machine::Machine& machine, WindowKit& kit, frame::Tool tool,
                   const std::string& targetName);

// Reports the deletion on the prompt's row and pauses a second (a key ends it early).
void ReportDeleted(machine::Machine& machine, WindowKit& kit, frame::Tool tool,
                   const std::string& targetName);

}  // namespace screen
