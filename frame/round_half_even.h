// The one rounding rule of the tools: to the nearest integer, an exact half to the even
// neighbour. Sample rates, segment lengths, delays and every mixed sample use it.
#pragma once

#include <cmath>
#include <cstdint>

namespace frame {

inline std::int64_t RoundHalfEven(double value) {
  double whole = std::floor(value);
  double fraction = value - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return static_cast<std::int64_t>(whole);
}

}  // namespace frame
