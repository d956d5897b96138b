// How many colours the tools draw with: the PC's exact values where the terminal shows 24-bit
// colour (COLORTERM of "truecolor" or "24bit", or terminfo's RGB or Tc), their nearest of
// 256 where it has 256 colours, and its 16 or 8 basic colours otherwise. The variable
// VOCTOOLS_THEME_COLOURS, set to anything but the empty text, keeps the 16 (or 8) basic
// colours, whose look the user's theme decides.
#pragma once

#include <string>

#include "machine/terminal/pc_colours.h"

namespace machine {

inline constexpr const char* kThemeColoursVariable = "VOCTOOLS_THEME_COLOURS";

// What decides the depth: the environment and the terminal's entry.
struct ColourSettings {
  std::string colorTerm;      // COLORTERM
  bool keepTheme = false;     // VOCTOOLS_THEME_COLOURS set
  int colours = -1;           // terminfo's colors
  bool directColour = false;  // terminfo's RGB or Tc
};

ColourDepth ColourDepthOf(const ColourSettings& settings);
// The settings of this process's environment and the current terminfo entry.
ColourSettings CurrentColourSettings();

}  // namespace machine
