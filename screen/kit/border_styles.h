// The borders a window or a field box can have, as code-page-437 line characters, and the
// bits of a window's border code: the style in the low four bits (1 single line, 2 double
// line; any other style draws no border), then the shadow and the opening animation.
#pragma once

#include <cstdint>

namespace screen {

namespace border_code {
constexpr std::uint8_t kNoBorder = 0x00;
constexpr std::uint8_t kSingleLine = 0x01;
constexpr std::uint8_t kDoubleLine = 0x02;
constexpr std::uint8_t kStyleMask = 0x0F;
constexpr std::uint8_t kShadow = 0x10;
// Together with kShadow: the shadow darkens the cells under it but keeps their characters.
constexpr std::uint8_t kSeeThroughShadow = 0x20;
constexpr std::uint8_t kOpeningAnimation = 0x80;
}  // namespace border_code

struct BorderGlyphs {
  std::uint8_t topLeft;
  std::uint8_t topRight;
  std::uint8_t bottomLeft;
  std::uint8_t bottomRight;
  std::uint8_t horizontal;
  std::uint8_t vertical;
};

// The glyphs of a border style, or nullptr for a style without a border.
const BorderGlyphs* BorderGlyphsFor(int style);

}  // namespace screen
