// One table from the PC's colour order to the terminal's, used for both halves.
#include "machine/terminal/pc_colours.h"

#include <array>

namespace machine {
namespace {

constexpr std::array<short, 8> kTerminalColourOfPc = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBright = 8;

short TerminalColour(int pcColour, bool brightAvailable) {
  short base = kTerminalColourOfPc[pcColour & 7];
  return (brightAvailable && (pcColour & kBright)) ? short(base + kBright) : base;
}

}  // namespace

TerminalColours TerminalColoursOf(std::uint8_t attribute, int colourCount) {
  bool sixteen = colourCount >= 16;
  int foreground = attribute & 0x0F;
  int background = attribute >> 4;
  return {TerminalColour(foreground, sixteen), TerminalColour(background, sixteen),
          !sixteen && (foreground & kBright) != 0};
}

}  // namespace machine
