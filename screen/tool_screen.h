// Both tools' screen: the main window (window 1) with its labels and the title box
// (window 2) that overlaps the main window's top-left corner. The tools keep the two
// numbers and save areas for the whole run; closing the title box and then the main
// window gives back the screen as it was.
#pragma once

#include <cstdint>

#include "frame/tool.h"
#include "screen/kit/window_kit.h"

namespace screen {

// The main window's text attribute (bright cyan on blue): labels, values, prompts, fields.
constexpr std::int16_t kTextAttribute = 0x1B;

struct ToolWindows {
  std::int16_t main = 1;
  std::int16_t title = 2;
  SaveArea mainSave;
  SaveArea titleSave;
};

// InitScreen(4), the main window (0xB2, 0x1F) set to 0x1B and cleared, its labels, the
// title box (0x31, 0x1F) and the title text.
void SetUpScreen(WindowKit& kit, frame::Tool tool, ToolWindows& windows);
// The title the title box shows: the tool's name and version.
const char* ToolTitle(frame::Tool tool);
// The main window's last interior row: where "Press [ESC] to Exit", the keep prompt and
// the messages stand.
std::int16_t LastInteriorRow(frame::Tool tool);
// Closes the title box, then the main window.
void CloseToolWindows(WindowKit& kit, ToolWindows& windows);

}  // namespace screen
