// The two-field form in which the user gives or confirms the source and target names.
#pragma once

#include <string>

#include "frame/file_layer.h"
#include "screen/kit/window_kit.h"
#include "screen/tool_layout.h"
#include "screen/tool_screen.h"

namespace screen {

// The form's two fields in the main window: the kit writes each prompt where it stands and
// the field one blank after it (its value cell), 30 cells wide.
inline constexpr Label kSourcePrompt{{2, 2}, "Source File:"};
inline constexpr Label kTargetPrompt{{2, 5}, "Target File:"};
inline constexpr std::int16_t kNameFieldCells = 30;

// How a tool takes the names: its test that a source exists, and whether two names given
// on the command line are taken without showing them for editing.
struct NameRules {
  frame::ExistenceTest sourceExists;
  bool skipsFilledForm;
};

// How the form ended: the user left with ESC, the names it started with were taken without
// editing, or the user entered them.
enum class NameEntry { kLeft, kTakenAsGiven, kEntered };

// Shows the form until the target name is not empty, the source exists and the two
// names denote different files. `refusal` says
// why the form is showing again (empty on a first showing, as the caller gives it, or why
// the source from the command line was not taken); it is emptied when the names are
// accepted. A source field left empty after a source that does not exist keeps saying so.
NameEntry AskFileNames(const ToolScreen& screen, const NameRules& rules, std::string& sourceName,
                       std::string& targetName, std::string& refusal);

// Begins the form in the window with its two fields, which edit the buffers and show 30
// cells of them.
void BeginNameForm(WindowKit& kit, std::int16_t window, std::string& sourceBuffer,
                   std::string& targetBuffer);

// The refusal of a source name that names no existing file.
std::string MissingSource(const std::string& name);

}  // namespace screen
