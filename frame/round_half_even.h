// The one rounding rule of the tools: to the nearest integer, an exact half to the even
// neighbour. Sample rates, segment lengths, delays and every mixed sample use it. It is the
// processor's own rounding in its default mode, round to nearest, ties to even, which the
// tools never change.
#pragma once

#include <cmath>
#include <cstdint>

namespace frame {

inline std::int64_t RoundHalfEven(double value) {
  return static_cast<std::int64_t>(std::nearbyint(value));
}

}  // namespace frame
