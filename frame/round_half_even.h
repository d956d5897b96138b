// The one rounding rule of the tools: to the nearest integer, an exact half to the even
// neighbour. Sample rates, segment lengths, delays and every mixed sample use it. It is the
// processor's own rounding in its default mode, round to nearest, ties to even, which the
// tools never change. It is worked out inline, without a call into the maths library: a
// run builds a table of 64 K mixed samples with it before its first chunk.
#pragma once

#include <cmath>
#include <cstdint>

namespace frame {

// Adding 2^52 to a magnitude below it leaves no bits below the units, so the addition itself
// rounds to an integer, half to even; subtracting 2^52 again is exact. From 2^52 on, every
// double is an integer already. The sign is put back afterwards, so that -0.5 gives 0. (The
// compiler keeps the two steps: without fast-math options it may not fold them away.)
inline std::int64_t RoundHalfEven(double value) {
  constexpr double kUnitsOnly = 0x1p52;
  const double magnitude = std::fabs(value);
  if (!(magnitude < kUnitsOnly)) return static_cast<std::int64_t>(value);
  return static_cast<std::int64_t>(std::copysign(magnitude + kUnitsOnly - kUnitsOnly, value));
}

}  // namespace frame
