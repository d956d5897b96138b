// Frame styles indexed by their number; index 0 is "no frame".
#include "screen/kit/border_styles.h"

#include <array>

namespace screen {
namespace {

constexpr FrameGlyphs kSingleLine{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};  // ┌ ┐ └ ┘ ─ │
constexpr FrameGlyphs kDoubleLine{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};  // ╔ ╗ ╚ ╝ ═ ║

constexpr std::array<const FrameGlyphs*, 3> kStyles = {nullptr, &kSingleLine, &kDoubleLine};

}  // namespace

const FrameGlyphs* FrameGlyphsFor(int style) {
  if (style < 0 || style >= int(kStyles.size())) return nullptr;
  return kStyles[style];
}

}  // namespace screen
