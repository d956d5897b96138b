// The two mixing formulas against worked values, through a line with a one-sample delay:
// a chunk {p, x} leaves p (the run's unmixed first block) and mixes x with p; a final part
// {x} after the chunk {p} is mixed with p by the final-part formula.
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "delay/delay_line.h"

namespace delay {
namespace {

struct MixCase {
  float mixture;
  std::uint8_t current, partner;
  int mixed;
};

int MixedInFullChunk(const MixCase& c) {
  DelayLine line = MakeDelayLine(1, c.mixture);
  std::vector<std::uint8_t> chunk{c.partner, c.current};
  EXPECT_EQ(MixChunk(line, chunk, [] { return false; }), MixResult::kFinished);
  EXPECT_EQ(chunk[0], c.partner);
  return chunk[1];
}

int MixedInFinalPart(const MixCase& c) {
  DelayLine line = MakeDelayLine(1, c.mixture);
  std::vector<std::uint8_t> chunk{c.partner}, part{c.current};
  MixChunk(line, chunk, [] { return false; });
  MixFinalPart(line, part);
  return part[0];
}

// v = (x + p * m) * 0.6f: no exact halves arise, but the single-precision 0.6 (slightly
// above 0.6) lifts would-be halves such as 4.5 and 10.5 above them.
TEST(FullChunkFormula, WorkedValues) {
  const MixCase cases[] = {
      {0.0f, 128, 128, 77},   // 76.80000305
      {0.0f, 255, 0, 153},    // 153.00000608
      {0.0f, 1, 0, 1},        // 0.60000002
      {0.0f, 0, 255, 2},      // 0, raised to 2
      {0.3f, 128, 128, 100},  // m stored as 0.300000011920929: 99.84000488
      {0.5f, 128, 128, 115},  // 115.20000458
      {0.5f, 7, 1, 5},        // 7.5 x 0.6f = 4.50000018
      {0.5f, 17, 1, 11},      // 17.5 x 0.6f = 10.50000042
      {1.0f, 128, 128, 154},  // 153.60000610
      {1.0f, 255, 255, 250},  // 306.00001216, above 255
      {1.0f, 212, 213, 255},  // 255.00001013
      {1.0f, 213, 213, 250},  // 255.60001016 rounds to 256, above 255
      {2.0f, 128, 128, 230},  // 230.40000916
      {2.0f, 0, 1, 1},        // 1.20000005
      {2.0f, 255, 255, 250},  // 459.00001824
  };
  for (const MixCase& c : cases) {
    EXPECT_EQ(MixedInFullChunk(c), c.mixed)
        << c.mixture << " " << int{c.current} << " " << int{c.partner};
  }
}

// v = (x + p * m) / 2.0: exact halves go to the even neighbour.
TEST(FinalPartFormula, WorkedValuesWithHalves) {
  const MixCase cases[] = {
      {1.0f, 128, 127, 128},                        // 127.5
      {1.0f, 126, 127, 126},                        // 126.5
      {1.0f, 255, 255, 255},                        // not above 255: kept
      {1.0f, 0, 0, 2},                              // 0, raised to 2
      {2.0f, 255, 255, 250},                        // 382.5 to 382, above 255
      {0.0f, 1, 0, 2},                              // 0.5 to 0, raised to 2
      {0.0f, 3, 0, 2},                              // 1.5
      {0.0f, 5, 200, 2},                            // 2.5, the partner weighs nothing
      {0.0f, 255, 0, 128},                          // 127.5
      {0.5f, 1, 1, 1},                              // 0.75
      {0.5f, 128, 128, 96},  {0.3f, 128, 128, 83},  // 83.20000076
      {0.3f, 1, 40, 7},                             // 6.50000024: the stored 0.3 lifts the half
  };
  for (const MixCase& c : cases) {
    EXPECT_EQ(MixedInFinalPart(c), c.mixed)
        << c.mixture << " " << int{c.current} << " " << int{c.partner};
  }
}

// The way the vector path works the full-chunk formula out for a mixture: exact sums where
// m is a small multiple of a power of two, narrow integer sums where the search finds them
// (such as 0.1, 0.2, 0.3, 0.37, 0.7 and 0.9), wide ones where only those are found (99.99),
// split sums where sums gather near ties that the integer sums cannot tell apart (2.1),
// checked sums elsewhere, the table beyond the bounds.
TEST(FullChunkFormula, EachMixtureTakesItsWay) {
  const std::pair<float, FormulaWork> cases[] = {
      {0.0f, FormulaWork::kExactSums},    {0.5f, FormulaWork::kExactSums},
      {2.5f, FormulaWork::kExactSums},    {0.1f, FormulaWork::kNarrowSums},
      {0.2f, FormulaWork::kNarrowSums},   {0.3f, FormulaWork::kNarrowSums},
      {0.37f, FormulaWork::kNarrowSums},  {0.7f, FormulaWork::kNarrowSums},
      {0.9f, FormulaWork::kNarrowSums},   {99.99f, FormulaWork::kIntegerSums},
      {2.1f, FormulaWork::kSplitSums},    {0.01f, FormulaWork::kCheckedSums},
      {0x1p15f, FormulaWork::kTableOnly},
  };
  for (auto [mixture, way] : cases) {
    EXPECT_EQ(MakeFullChunkRule(mixture).formula.work, way) << mixture;
  }
}

}  // namespace
}  // namespace delay
