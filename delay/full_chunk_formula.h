// The full-chunk formula as the vector paths work it out in single precision, and the bound
// that tells which lanes may differ from the table, which then serves those lanes.
//
// The table holds clamp(RNE(fl64(t s))) with t = x + p m (exact in double) and s = 0.6f.
// A lane finds z = t' s - 0.5 rounded down in one fused multiply-add, t' standing for t:
//   1. floor(z) = floor(t' s - 0.5), as rounding down never passes the integer below; so
//      floor(z) + 1 = RNE(t' s) unless t' s is a tie k + 1/2. That needs
//      t' 5033165 = (2k + 1) 2^22 (s = 5033165 2^-23, the factor odd), so t' >= 2^22 and
//      both results are far above 255 and become 250.
//   2. Exact sums: when m = M 2^-a with M < 2^15 and a <= 14, the integer N = x 2^a + p M
//      (one multiply-add of 16-bit pairs, below 2^24) is exact in single precision and
//      t' s = N (s 2^-a) = t s exactly; t s has at most 48 significant bits, so
//      fl64(t s) = t s and every lane is the table's.
//   3. Otherwise t' = fma(p, m, x), one rounding: |t' - t| <= 2^-24 t. Then t' s - 0.5 and
//      fl64(t s) - 0.5 lie within (2^-24 + 2^-53) t s < 2^-14.9 of each other below 511,
//      and z within ulp(z) <= 2^-15 of the first. The results can differ only with an
//      integer between the two, so only where z lies within 2^-14 of an integer: lanes
//      closer than the tie margin 2^-13 take the table (about 1 lane in 4000 at random,
//      more for mixtures whose sums gather near ties, such as 0.3 or 0.7). From z = 511 on
//      both results exceed 255 and become 250.
// A mixture outside {0} and [2^-20, 2^14], where these bounds were not shown (t' could
// underflow or z leave the 32-bit integers), sends every lane to the table.
#pragma once

#include <cstdint>

namespace delay {

struct FullChunkFormula {
  bool sumsExact;
  std::int32_t pairWeights;  // exact sums: M in the low 16 bits, 2^a in the high 16 bits
  float pairScale;           // exact sums: s 2^-a
  float mixture;             // otherwise: m
  float tieMargin;           // otherwise: lanes whose z lies closer to an integer take the table
};

FullChunkFormula MakeFullChunkFormula(float mixtureFactor);

}  // namespace delay
