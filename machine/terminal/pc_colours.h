// The PC's text attribute (low half foreground, high half background, bit 7 a bright
// background) as terminal colour numbers. The two colour orders differ: the PC counts
// black, blue, green, cyan, red, magenta, brown, grey; terminals count black, red, green,
// yellow, blue, magenta, cyan, white. The bright PC colours 8 to 15 are the terminal's 8 to
// 15 where it has 16 colours; with only 8, a bright foreground is drawn bold and a bright
// background loses its brightness.
#pragma once

#include <cstdint>

namespace machine {

struct TerminalColours {
  short foreground;
  short background;
  bool bold;
  bool operator==(const TerminalColours&) const = default;
};

TerminalColours TerminalColoursOf(std::uint8_t attribute, int colourCount);

}  // namespace machine
