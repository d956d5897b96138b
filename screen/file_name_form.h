// The two-field form in which the user gives or confirms the source and target names.
#pragma once

#include <string>

#include "frame/tool.h"
#include "machine/machine.h"
#include "screen/kit/window_kit.h"

namespace screen {

// Shows the form until the target name is not empty, the source exists and the two
// names denote different files. Returns false when the user left with ESC. `refusal` says
// why the form is showing again (empty on a first showing, as the caller gives it); it is
// emptied when the names are accepted.
bool AskFileNames(machine::Machine& machine, WindowKit& kit, frame::Tool tool,
                  std::string& sourceName, std::string& targetName, std::string& refusal);

// The refusal of a source name that names no existing file.
std::string MissingSource(const std::string& name);

}  // namespace screen
