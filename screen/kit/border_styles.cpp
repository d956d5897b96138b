// Border styles indexed by their number; index 0 is "no border".
#include "screen/kit/border_styles.h"

#include <array>

namespace screen {
namespace {

constexpr BorderGlyphs kSingleLine{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};  // ┌ ┐ └ ┘ ─ │
constexpr BorderGlyphs kDoubleLine{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};  // ╔ ╗ ╚ ╝ ═ ║

// Each style number is its own index here, so style 0 gives nullptr and draws no border.
constexpr std::array<const BorderGlyphs*, 3> kStyles = {nullptr, &kSingleLine, &kDoubleLine};
// Breaks the build if a border_code style constant and its slot in kStyles stop matching.
static_assert(kStyles[border_code::kNoBorder] == nullptr &&
              kStyles[border_code::kSingleLine] == &kSingleLine &&
              kStyles[border_code::kDoubleLine] == &kDoubleLine);

}  // namespace

const BorderGlyphs* BorderGlyphsFor(int style) {
  // Styles out of range, such as 3 or 15 from the low four bits, also give nullptr.
  if (style < 0 || style >= int(kStyles.size())) return nullptr;
  return kStyles[style];
}

}  // namespace screen
