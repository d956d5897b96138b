// The full-chunk formula in integers, where a mixture allows it: r = (S + C) >> k (the shift
// rounding down), where S adds a term of the sample x and one of the partner p, each its
// weight's product, in one of two widths:
//   wide:   S = x A + p B, with A and B fitting a signed 16-bit lane, so that one
//           multiply-add of the pair (p, x) gives S in a 32-bit lane;
//   narrow: S = floor(x A / 256) + floor(p B / 256), with A and B below 2^16 and
//           0 <= S + C < 2^16, so that two high halves of unsigned 16-bit products give S,
//           and S + C, in a 16-bit lane: twice the lanes a step.
// Such constants are taken only when every pair's r says what its rounded mix says: r equals
// the mix where that lies within 1..255, r is at most 0 where the mix is, and above 255
// where the mix is. Then clamp(r) is the table's entry for every pair, by construction.
//
// The search tries the largest k whose weights fit, with A next to 0.6 2^K and B next to
// m 0.6 2^K (each rounded down, one less or one more; 0.6 as the formula holds it), where
// K = k for the wide sums and k + 8 for the narrow. For a pair with sum S, each case bounds
// C: a mix n within 1..255 needs n 2^k <= S + C <= n 2^k + 2^k - 1; a mix at most 0 needs
// S + C <= 2^k - 1; one above 255 needs S + C >= 256 2^k. Weights serve when, over every
// pair, the largest lower bound does not exceed the smallest upper bound (for the narrow
// sums, with C at least 0 and the largest S + C below 2^16), and C is then that lower
// bound. Sums whose 0.6 multiples lie close to ties from both sides allow no such
// constants, and the search finds none. It watches the table being made, a row of mixes at
// a time, so that the mixes need no store of their own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "delay/mix_table.h"

namespace delay {

enum class SumWidth { kWide, kNarrow };

struct IntegerSums {
  std::int32_t weights;  // B in the low 16 bits, A in the high 16 bits
  std::int32_t offset;   // C
  std::int32_t shift;    // k
};

class IntegerSumsSearch {
 public:
  IntegerSumsSearch(float mixtureFactor, SumWidth width);

  // Takes the rounded mixes of sample x with every partner.
  void seeRow(int x, RoundedRow mixes);
  // The constants, once every row has been seen; none when no weights serve.
  std::optional<IntegerSums> found() const;

  static constexpr int kWeightSteps = 3;  // rounded down, one less, one more

  struct Bounds {
    std::int32_t lowest;
    std::int32_t highest;
  };
  using WeightSteps = std::array<std::int32_t, kWeightSteps>;
  // The bounds on C less the sample's term that one row sets for each weight B, on an
  // instruction set.
  using RowBoundsOn = std::array<Bounds, kWeightSteps> (*)(RoundedRow mixes, int shift,
                                                           const WeightSteps& b);

 private:
  std::int32_t term(int value, std::int32_t weight) const;

  SumWidth width_;
  RowBoundsOn rowBounds_;
  int shift_ = 0;
  bool possible_ = false;  // some weights fit and may still serve
  WeightSteps a_{}, b_{};
  std::array<std::array<Bounds, kWeightSteps>, kWeightSteps> bounds_{};  // [a][b]
};

}  // namespace delay
