// How the tools show numbers: one blank (a minus sign for a negative value) followed by
// the decimal digits, without padding. A single-precision value shows at most seven
// significant digits, rounded, without trailing zeros and without a point when whole.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>

namespace screen {

std::string NumberText(std::int64_t value);
std::string NumberText(float value);

// Any integer shows as the 64-bit one does.
template <std::integral Integer>
std::string NumberText(Integer value) {
  return NumberText(std::int64_t(value));
}

}  // namespace screen
