// The PC's text attribute (low half foreground, high half background, bit 7 a bright
// background) as terminal colours, by what the terminal can show:
// - 24-bit colour: the PC's own red, green and blue values (blue #0000AA, ...);
// - 256 colours: the entries of the 6 x 6 x 6 cube or the grey ramp nearest to those values;
// - 16 colours: the terminal's basic colours, whose look its theme decides. The two colour
//   orders differ: the PC counts black, blue, green, cyan, red, magenta, brown, grey;
//   terminals count black, red, green, yellow, blue, magenta, cyan, white; the bright PC
//   colours 8 to 15 are the terminal's 8 to 15;
// - 8 colours: the same, a bright foreground drawn bold and a bright background losing its
//   brightness;
// - none: only the bold of a bright foreground.
#pragma once

#include <cstdint>

namespace machine {

enum class ColourDepth { kNone, kEight, kSixteen, k256, kDirect };

struct TerminalColours {
  // Colour numbers, or 0xRRGGBB values with kDirect; -1 with kNone.
  int foreground;
  int background;
  bool bold;
  bool operator==(const TerminalColours&) const = default;
};

TerminalColours TerminalColoursOf(std::uint8_t attribute, ColourDepth depth);

// The PC's colour 0..15 as 0xRRGGBB.
std::uint32_t PcRgb(int pcColour);
// The entry of the 256-colour palette (16..255) nearest to a 0xRRGGBB value.
int Nearest256(std::uint32_t rgb);

}  // namespace machine
