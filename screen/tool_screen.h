// Both tools' screen: the main window (window 1) with its labels and the title box
// (window 2) that overlaps the main window's top-left corner, placed by the tool's layout.
// The tools keep the two numbers and save areas for the whole run; closing the title box
// and then the main window gives back the screen as it was. The tools test none of the
// kit's results: on a screen that could not hold a window, every later operation on its
// number is refused and draws nothing.
#pragma once

#include <cstdint>
#include <string>

#include "machine/machine.h"
#include "screen/kit/window_kit.h"
#include "screen/tool_look.h"

namespace screen {

// The main window's text attribute (bright cyan on blue): labels, values, prompts, fields.
constexpr std::int16_t kTextAttribute = 0x1B;

// The numbers the tool's windows are opened under, and what each window covers.
struct ToolWindows {
  std::int16_t main = 1;
  std::int16_t title = 2;
  SaveArea mainSave;
  SaveArea titleSave;
};

// InitScreen(4), the main window (double border, see-through shadow, opening animation)
// set to the text attribute and cleared, its labels and the exit hint, the title box
// (single border, see-through shadow) and the title.
void SetUpScreen(WindowKit& kit, const ToolLook& look, ToolWindows& windows);
// Closes the title box, then the main window.
void CloseToolWindows(WindowKit& kit, const ToolWindows& windows);

// What the screen's steps after the set-up draw with and wait on.
struct ToolScreen {
  machine::Machine& machine;
  WindowKit& kit;
  const ToolWindows& windows;
  const ToolLook& look;

  // PrintAt into the main window in the text attribute.
  void print(Place place, const std::string& text) const;
};

}  // namespace screen
