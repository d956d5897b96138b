// One table from the PC's colour order to the terminal's and one of the PC's colour values;
// the 256-colour entries are found by distance in red, green and blue from those values.
#include "machine/terminal/pc_colours.h"

#include <array>
#include <cstdlib>

namespace machine {
namespace {

// Indexed by the PC's colour 0..7, it gives the terminal's basic colour number: PC blue (1)
// becomes terminal 4, PC brown (6) becomes terminal 3.
constexpr std::array<short, 8> kTerminalColourOfPc = {0, 4, 2, 6, 1, 5, 3, 7};
// Indexed by the PC's colour 0..15; PcRgb masks with 15, so any int stays in range.
constexpr std::array<std::uint32_t, 16> kPcRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// The six levels of each axis of the 256-colour cube (entries 16..231).
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kCubeFirst = 16;
// The grey of step g is 8 + 10 * g, so the ramp runs from 8 to 238.
constexpr int kGreyFirst = 232;  // 24 greys from 8 in steps of 10
constexpr int kGreys = 24;
constexpr int kBright = 8;

int Channel(std::uint32_t rgb, int shift) { return int((rgb >> shift) & 0xFF); }

int SquaredDistance(std::uint32_t rgb, int red, int green, int blue) {
  const int dr = Channel(rgb, 16) - red;
  const int dg = Channel(rgb, 8) - green;
  const int db = Channel(rgb, 0) - blue;
  return dr * dr + dg * dg + db * db;
}

// Returns the index 0..5 of the closest cube level; the strict comparison keeps the lower level on
// a tie, so 115 (20 from both 95 and 135) gives index 1.
int NearestLevel(int value) {
  int nearest = 0;
  for (int level = 1; level < int(kCubeLevels.size()); ++level) {
    if (std::abs(kCubeLevels[level] - value) < std::abs(kCubeLevels[nearest] - value)) {
      nearest = level;
    }
  }
  return nearest;
}

// The bright bit adds 8 only when the terminal has 16 colours; otherwise it is dropped here, and
// TerminalColoursOf shows a bright foreground as bold instead.
short BasicColour(int pcColour, bool brightAvailable) {
  short base = kTerminalColourOfPc[pcColour & 7];
  return (brightAvailable && (pcColour & kBright)) ? short(base + kBright) : base;
}

// The default case serves kEight and kSixteen.
int ColourOf(int pcColour, ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kDirect:
      return int(PcRgb(pcColour));
    case ColourDepth::k256:
      return Nearest256(PcRgb(pcColour));
    case ColourDepth::kNone:
      return -1;
    default:
      return BasicColour(pcColour, depth == ColourDepth::kSixteen);
  }
}

}  // namespace

std::uint32_t PcRgb(int pcColour) { return kPcRgb[pcColour & 15]; }

// Each channel is first snapped to its nearest cube level, then every grey is tried, and a grey
// wins only when strictly closer. For 0x555555 the cube gives entry 59 (95, 95, 95) at distance
// 300, and grey 88 gives 240 at distance 27, so the result is 240.
int Nearest256(std::uint32_t rgb) {
  const int red = NearestLevel(Channel(rgb, 16));
  const int green = NearestLevel(Channel(rgb, 8));
  const int blue = NearestLevel(Channel(rgb, 0));
  int best = kCubeFirst + 36 * red + 6 * green + blue;
  int bestDistance = SquaredDistance(rgb, kCubeLevels[red], kCubeLevels[green], kCubeLevels[blue]);
  for (int grey = 0; grey < kGreys; ++grey) {
    const int value = 8 + 10 * grey;
    if (int distance = SquaredDistance(rgb, value, value, value); distance < bestDistance) {
      best = kGreyFirst + grey;
      bestDistance = distance;
    }
  }
  return best;
}

// The high half is 0..15, so bit 7 reaches ColourOf as the background's bright bit; bold comes
// only with 8 colours or none.
TerminalColours TerminalColoursOf(std::uint8_t attribute, ColourDepth depth) {
  const int foreground = attribute & 0x0F;
  const int background = attribute >> 4;
  const bool brightByBold = depth == ColourDepth::kEight || depth == ColourDepth::kNone;
  return {ColourOf(foreground, depth), ColourOf(background, depth),
          brightByBold && (foreground & kBright) != 0};
}

}  // namespace machine
