// The full-chunk formula as the vector paths work it out in single precision, and the bound
// that tells which lanes may differ from the table, which then serves those lanes.
//
// The table holds clamp(RNE(fl64(t s))) with t = x + p m (exact in double) and s = 0.6f.
// A lane works out z = t' s - 0.5 + B rounded down, in one fused multiply-add, where t'
// stands for t and B is the tie margin: 0 with exact sums, 2^-13 otherwise.
//   1. floor(z) = floor(t' s - 0.5 + B), as rounding down never passes the integer below.
//   2. Exact sums: when m = M 2^-a with M < 2^15 and a <= 14, the integer N = x 2^a + p M
//      (one multiply-add of 16-bit pairs, below 2^24) is exact in single precision, and
//      t' s = N (s 2^-a) = t s, which has at most 48 significant bits, so fl64(t s) = t s.
//      Then floor(z) + 1 = floor(t s + 0.5) = RNE(t s), t s being no tie k + 1/2: that
//      needs t 5033165 = (2k + 1) 2^22 (s = 5033165 2^-23, the factor odd), so t >= 2^22,
//      and both results are far above 255 and become 250.
//   3. Otherwise t' = fma(p, m, x), one rounding: |t' - t| <= 2^-24 t. While y' = t' s - 0.5
//      stays below 511, it lies within (2^-24 + 2^-53) t s < 2^-14.9 of Y = fl64(t s) - 0.5.
//      Lanes whose z lies less than 2B above an integer take the table (about 1 lane in
//      4000 at random, more for mixtures whose sums gather near ties, such as 0.3 or 0.7).
//      Any other z lies in [n + 2B, n + 1) for n = floor(z), so y' + B does too (n + 1 is
//      a float above z), y' lies in [n + B, n + 1 - B), and Y strictly between n and n + 1:
//      the rounded mix is n + 1 = floor(z) + 1, as in the table. From y' = 511 on, both
//      results exceed 255 and become 250.
// A mixture outside {0} and [2^-20, 2^14], where these bounds were not shown (t' could
// underflow or z leave the 32-bit integers), is taken from the table alone.
#pragma once

#include <cstdint>

namespace delay {

// How the vector paths work the formula out for a mixture.
enum class FormulaWork { kExactSums, kCheckedSums, kTableOnly };

struct FullChunkFormula {
  FormulaWork work;
  std::int32_t pairWeights;  // exact sums: M in the low 16 bits, 2^a in the high 16 bits
  float pairScale;           // exact sums: s 2^-a
  float mixture;             // otherwise: m
  float tieMargin;           // B: a step with a z less than 2B above an integer takes the table
};

FullChunkFormula MakeFullChunkFormula(float mixtureFactor);

}  // namespace delay
