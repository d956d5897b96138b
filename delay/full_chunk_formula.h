// The full-chunk formula as the vector paths work it out, in integers or in single precision,
// and the bounds that tell which lanes may differ from the table, which then serves those
// lanes.
//
// The table holds clamp(RNE(fl64(Y))) for Y = t s, with t = x + p m (exact in double) and
// s = 0.6f = 5033165 2^-23. No Y is a tie k + 1/2: that needs t 5033165 = (2k + 1) 2^22 (the
// factor odd), so t >= 2^22, beyond 255 + 255 m for every mixture within the bounds below.
// The first two ways work out z = t' s - 0.5 + B rounded down, in one fused multiply-add,
// where t' stands for t and B is the tie margin; rounding down never passes the integer
// below, so floor(z) = floor(t' s - 0.5 + B).
//   1. Exact sums (B = 0): when m = M 2^-a with M < 2^15 and a <= 14, the integer
//      N = x 2^a + p M (one multiply-add of 16-bit pairs, below 2^24) is exact in single
//      precision, and t' s = N (s 2^-a) = Y, which has at most 48 significant bits, so
//      fl64(Y) = Y. Then floor(z) + 1 = floor(Y + 0.5) = RNE(Y).
//   2. Checked sums (B = 2^-13): t' = fma(p, m, x), one rounding: |t' - t| <= 2^-24 t. While
//      y' = t' s - 0.5 stays below 511, it lies within (2^-24 + 2^-53) t s < 2^-14.9 of
//      fl64(Y) - 0.5. Lanes whose z lies less than 2B above an integer take the table. Any
//      other z lies in [n + 2B, n + 1) for n = floor(z), so y' + B does too (n + 1 is a float
//      above z), y' lies in [n + B, n + 1 - B), and fl64(Y) - 0.5 strictly between n and
//      n + 1: the rounded mix is n + 1 = floor(z) + 1, as in the table. From y' = 511 on,
//      both results exceed 255 and become 250.
//   3. Split sums. With 2^k the least power of two above 255 (1 + m) (k <= 22), m = mh + ml,
//      where mh is m rounded down to a multiple of q = 2^(k-24): th = x + p mh is a multiple
//      of q below 2^k, which one fused multiply-add gives exactly, and L = p ml s < 2^(k-16)
//      is approximated by lo = p fl(ml s) within 2^(k-38.9). y = fl(th s + lo) lies within
//      1/8 of Y, so with n = floor(y) and h = n + 1/2, R = Y - h lies in (-0.63, 0.63), and
//      r = fl(fl(th s - h) + lo) lies within 2^-24.6 + 2^(k-38) + 2^-24 |r| of R. Lanes with
//      |r| below e = 2^-22 + 2^(k-37) take the table. Any other has |r - R| < |r|, so R has
//      r's sign and |R| > e / 2, far above half a unit of fl64(Y) (at most 2^(k-54)): fl64(Y)
//      lies on the same side of h as Y, and the rounded mix is n + 1 where r > 0, else n.
// Besides these, the integer sums (integer_sums.h) are exact for every pair by
// construction, where a search while the table is made finds their constants. The narrow
// ones, in 16-bit lanes, 32 a step, serve 551 of the 10000 entry mixtures, 0.1, 0.2, 0.3,
// 0.37, 0.7 and 0.9 among them; the wide ones, in 32-bit lanes, 1708 more, 99.99 among
// them. They take the fewest operations and never the table, so every mixture that is not
// exact takes them where they are found, the narrow first. Elsewhere the checked sums take
// fewer operations than the split, but a step with a lane near a tie leaves the vector work
// for the table. For mixtures whose sums gather near ties, such as 2.1 or 4.7, that is one
// step in four; there the split sums, whose margin is 2^-9 as wide, take the table nearly
// never. A mixture takes them where at least one pair in 100 of a grid of pairs lies near a
// tie by the checked sums' test. A mixture outside {0} and [2^-20, 2^14], where these
// bounds were not shown (t might not be exact in double, t' could underflow, or z or k
// leave their ranges), is taken from the table alone.
#pragma once

#include <cstdint>
#include <optional>

#include "delay/integer_sums.h"
#include "delay/mix_table.h"

namespace delay {

// How the vector paths work the formula out for a mixture.
enum class FormulaWork {
  kExactSums,
  kNarrowSums,
  kIntegerSums,
  kCheckedSums,
  kSplitSums,
  kTableOnly
};

struct FullChunkFormula {
  FormulaWork work;
  std::int32_t pairWeights = 0;  // exact sums: M in the low 16 bits, 2^a in the high 16 bits
  float pairScale = 0;           // exact sums: s 2^-a
  float mixture = 0;             // checked sums: m
  float tieMargin = 0;           // checked sums: B
  float mixtureHigh = 0;         // split sums: mh
  float mixtureLowScaled = 0;    // split sums: fl(ml s)
  float splitTieMargin = 0;      // split sums: e
  // The integer sums in each width, where the search found them: the weights, the offset and
  // the shift.
  std::optional<IntegerSums> integerSums{};  // wide
  std::optional<IntegerSums> narrowSums{};
};

// A mixture's table and the way its formula is worked out, made together: the search for
// integer sums watches the table being made.
struct FullChunkRule {
  MixTable table;
  FullChunkFormula formula;
};
FullChunkRule MakeFullChunkRule(float mixtureFactor);

}  // namespace delay
