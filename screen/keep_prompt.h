// The question after a run stopped with ESC: keep the partial target or delete it.
#pragma once

#include <string>

#include "screen/tool_screen.h"

namespace screen {

// Asks "Keep ...? (Y/N)" on the main window's last row and waits for Y or N. Returns
// true for Y. For N the caller deletes the target and then calls ReportDeleted.
bool AskKeepTarget(const ToolScreen& screen, const std::string& targetName);

// Reports the deletion on the prompt's row and pauses a second (a key ends it early).
void ReportDeleted(const ToolScreen& screen, const std::string& targetName);

}  // namespace screen
