// The output kept in memory for repeats: whatever was appended, in pieces across the ring's
// end and beyond its room, and cut back, the bytes it says it holds are the output's.
#include "slowdown/recent_output.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace slowdown {
namespace {

constexpr std::int64_t kKept = RecentOutput::kKept;

TEST(RecentOutput, HoldsExactlyTheLastBytesOfTheOutputAcrossTheRingAndCutsBack) {
  std::mt19937 random(5);
  std::vector<std::uint8_t> output;
  RecentOutput recent;
  for (std::size_t pieceSize :
       {std::size_t(1000), std::size_t(kKept / 3), std::size_t(kKept + 7), std::size_t(1)}) {
    for (int piece = 0; piece < 4; ++piece) {
      std::vector<std::uint8_t> bytes(pieceSize);
      for (std::uint8_t& byte : bytes) byte = std::uint8_t(random());
      recent.append(bytes);
      output.insert(output.end(), bytes.begin(), bytes.end());
      if (piece == 2) {  // a stop cuts back a few hundred bytes
        output.resize(output.size() - std::min<std::size_t>(300, output.size()));
        recent.cutBackTo(std::int64_t(output.size()));
      }
    }
    // Whatever it says it holds is the output's; it holds the recent bytes, never more than
    // its room, nothing beyond the end.
    const std::int64_t end = std::int64_t(output.size());
    for (std::int64_t from : {end - kKept - 1, end - kKept, end - kKept / 2, end - 500, end - 1}) {
      const std::int64_t count = std::min<std::int64_t>(100, end - from);
      if (from < 0 || !recent.holds(from, count)) continue;
      std::vector<std::uint8_t> copied(static_cast<std::size_t>(count));
      recent.copy(from, copied);
      EXPECT_TRUE(std::equal(copied.begin(), copied.end(), output.begin() + from)) << from;
    }
    EXPECT_TRUE(recent.holds(end - 500, 100)) << pieceSize;
    EXPECT_FALSE(recent.holds(end - kKept - 1, 10)) << pieceSize;
    EXPECT_FALSE(recent.holds(end - 10, 11)) << pieceSize;
  }
}

}  // namespace
}  // namespace slowdown
