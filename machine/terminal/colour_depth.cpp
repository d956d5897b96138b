// Without 8 colours at least nothing is coloured, whatever COLORTERM says, since a
// variable inherited from elsewhere (over ssh, say) cannot give a terminal colours.
#include "machine/terminal/colour_depth.h"

#include <cstdlib>

#include "machine/terminal/terminfo.h"

namespace machine {
namespace {

constexpr int kBasicColours = 8;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

ColourDepth BasicDepth(int colours) {
  return colours >= 16 ? ColourDepth::kSixteen : ColourDepth::kEight;
}

}  // namespace

ColourDepth ColourDepthOf(const ColourSettings& settings) {
  if (settings.colours < kBasicColours) return ColourDepth::kNone;
  if (settings.keepTheme) return BasicDepth(settings.colours);
  const bool direct =
      settings.directColour || settings.colorTerm == "truecolor" || settings.colorTerm == "24bit";
  if (direct) return ColourDepth::kDirect;
  if (settings.colours >= 256) return ColourDepth::k256;
  return BasicDepth(settings.colours);
}

ColourSettings CurrentColourSettings() {
  return {Variable("COLORTERM"), !Variable(kThemeColoursVariable).empty(), TerminfoNumber("colors"),
          TerminfoFlag("RGB") || TerminfoFlag("Tc") || TerminfoNumber("RGB") > 0};
}

}  // namespace machine
