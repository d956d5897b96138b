// Segment cuts on small crafted buffers: which search runs, where the next segment starts,
// and when the search runs off the end of the buffer. Positions are 1-based.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "slowdown/time_stretch.h"

namespace slowdown {
namespace {

constexpr std::size_t kRunOff = 0;

struct CutCase {
  std::string name;
  std::vector<std::uint8_t> buffer;
  std::size_t segmentStart;
  std::size_t probeLength;
  std::size_t nextStart;  // kRunOff when the search must run off
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutSegmentTest : public testing::TestWithParam<CutCase> {};

TEST_P(CutSegmentTest, FindsTheNextStart) {
  const CutCase& c = GetParam();
  Cut cut = CutSegment(c.buffer, c.segmentStart, c.probeLength);
  EXPECT_EQ(cut.runOff, c.nextStart == kRunOff);
  if (!cut.runOff) {
    EXPECT_EQ(cut.nextStart, c.nextStart);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutSegmentTest,
    testing::Values(
        // The rise 120, 125, 130, 135: forward lands on the 130, backward on the 125.
        CutCase{"ForwardRiseStartsOnThe130", {100, 100, 110, 120, 125, 130, 135, 140}, 1, 2, 6},
        CutCase{"BackwardRiseStartsOnThe125", {100, 120, 125, 130, 135, 140, 150}, 1, 5, 3},
        CutCase{
            "ForwardRiseFromLaterStart", {255, 255, 255, 100, 110, 120, 125, 130, 135}, 4, 1, 8},
        CutCase{"BackwardRiseFromLaterStart", {0, 0, 0, 100, 120, 125, 130, 135, 140}, 4, 5, 6},
        // 128 is "128 or above" forward, "128 or below" backward, and a probe on 128 goes forward.
        CutCase{"ForwardTakesExactly128", {100, 90, 100, 128, 200}, 1, 1, 4},
        CutCase{"ProbeOn128SearchesForward", {100, 100, 128, 127, 129}, 1, 2, 5},
        CutCase{"BackwardTakesExactly128", {100, 128, 200, 200, 200}, 1, 4, 2},
        CutCase{"ForwardNeverTakesTheProbe", {100, 100, 128, 200}, 1, 2, 4},
        // Backward with nothing at or below 128 between start and probe: the probe length.
        CutCase{"BackwardExaminesNeitherStartNorProbe", {100, 200, 200, 200, 200, 50}, 1, 4, 5},
        CutCase{"ProbeLengthOneAboveMidIsOneSample", {100, 200, 50}, 1, 1, 2},
        CutCase{"ProbeLengthZeroAboveMidIsOneSample", {200, 50, 130}, 1, 0, 2},
        CutCase{"ProbeLengthZeroAtMidSearchesForward", {100, 50, 130}, 1, 0, 3},
        CutCase{"ProbeLengthZeroOnLastSample", {100, 200}, 2, 0, 3},
        // Run-off: probe beyond the buffer, probe on a last sample of 128 or below, no rise.
        CutCase{"ProbeFarBeyondBuffer", {100, 200, 200}, 2, 5, kRunOff},
        CutCase{"ProbeJustBeyondBuffer", {200, 200, 200}, 1, 3, kRunOff},
        CutCase{"ProbeOnLastSampleAtMid", {200, 200, 128}, 1, 2, kRunOff},
        CutCase{"ForwardFindsNoRise", {130, 100, 100, 127, 127}, 1, 1, kRunOff}),
    [](const testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// No 16-bit limit: a stretch far longer than 32767 samples without a rise is one segment.
TEST(CutSegmentLongStretch, CutsAtTheRiseAfterAnyLength) {
  std::vector<std::uint8_t> buffer(70000, 127);
  buffer.push_back(130);
  Cut cut = CutSegment(buffer, 1, 311);
  EXPECT_FALSE(cut.runOff);
  EXPECT_EQ(cut.nextStart, 70001u);
}

// 15625 gives 437.5 (up to the even 438), 15875 gives 444.5 (down to the even 444).
TEST(NominalLength, IsTwentyEightMillisecondsRoundedHalfToEven) {
  const std::pair<std::int32_t, int> rates[] = {{3906, 109},  {8000, 224},  {10000, 280},
                                                {11111, 311}, {15625, 438}, {22222, 622},
                                                {32258, 903}, {15875, 444}};
  for (auto [rate, length] : rates) EXPECT_EQ(NominalLength(rate), length) << rate;
}

}  // namespace
}  // namespace slowdown
