// The save area of a window: the screen cells a window and its shadow cover, kept as
// character | attribute << 8 so that closing the window can put them back.
#pragma once

#include <cstdint>
#include <vector>

namespace screen {

using SaveArea = std::vector<std::uint16_t>;

}  // namespace screen
