// Stretched segments against worked values: the plain double copy up to 98 samples, the
// layout of the output around the cross-fade, constant segments, and the mixed samples at
// the ramp's ends, where the single-precision factor walk decides the rounding.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "frame/instruction_sets.h"
#include "frame/round_half_even.h"
#include "slowdown/cross_fade.h"
#include "slowdown/time_stretch.h"

namespace slowdown {
namespace {

// A segment W[1..S] with 1-based access, and its stretched output.
class StretchFixture : public testing::Test {
 protected:
  void makeSegment(std::size_t length, std::uint8_t fill) { segment_.assign(length, fill); }
  std::uint8_t& w(std::size_t position) { return segment_.at(position - 1); }
  void stretch() { StretchSegment(segment_, out_); }
  // The k-th of the 98 mixed samples: output position S - 98 + k.
  int mixed(std::size_t k) const { return out_.at(segment_.size() - kRampLength + k - 1); }

  std::vector<std::uint8_t> segment_;
  std::vector<std::uint8_t> out_ =
      std::vector<std::uint8_t>(1000, 77);  // replaced, not appended to
};

TEST_F(StretchFixture, UpTo98SamplesIsTwoPlainCopies) {
  for (std::size_t length : {1u, 2u, 97u, 98u}) {
    segment_.clear();
    for (std::size_t i = 0; i < length; ++i)
      segment_.push_back(static_cast<std::uint8_t>(i % 3 == 0 ? 0 : 250 - i));
    stretch();
    std::vector<std::uint8_t> twice = segment_;
    twice.insert(twice.end(), segment_.begin(), segment_.end());
    EXPECT_EQ(out_, twice) << length;
  }
}

TEST_F(StretchFixture, NinetyNineSamplesGiveFirstSampleRampAndLastSample) {
  makeSegment(99, 140);
  w(1) = 10;
  w(2) = 50;
  w(99) = 0;
  stretch();
  ASSERT_EQ(out_.size(), 100u);
  EXPECT_EQ(out_.front(), 10);
  EXPECT_EQ(mixed(1), 50);  // W[S - 97] = W[2], faded in from 0.0
  EXPECT_EQ(out_.back(), 0);
}

TEST_F(StretchFixture, HeadAndTailAreCopiedAroundTheRamp) {
  makeSegment(300, 128);
  for (std::size_t i = 1; i <= 300; ++i) w(i) = static_cast<std::uint8_t>(i * 7);
  stretch();
  ASSERT_EQ(out_.size(), 502u);
  const std::vector<std::uint8_t> head(segment_.begin(), segment_.begin() + 202);
  const std::vector<std::uint8_t> tail(segment_.begin() + 98, segment_.end());
  EXPECT_EQ(std::vector<std::uint8_t>(out_.begin(), out_.begin() + 202), head);
  EXPECT_EQ(std::vector<std::uint8_t>(out_.begin() + 300, out_.end()), tail);
}

TEST_F(StretchFixture, ConstantSegmentsKeepTheirValueExceptZeroInTheRamp) {
  const std::pair<std::uint8_t, int> cases[] = {
      {0, 1}, {127, 127}, {128, 128}, {129, 129}, {255, 255}};
  for (auto [value, inRamp] : cases) {
    makeSegment(300, value);
    stretch();
    ASSERT_EQ(out_.size(), 502u);
    for (std::size_t i = 0; i < out_.size(); ++i) {
      bool ramp = i >= 202 && i < 300;
      ASSERT_EQ(out_[i], ramp ? inRamp : value) << "value " << int{value} << " at " << i;
    }
  }
}

TEST_F(StretchFixture, FirstMixedSampleIsTheFadingOutSampleAloneRaisedToOne) {
  const std::pair<std::uint8_t, int> cases[] = {{0, 1}, {1, 1}, {77, 77}, {255, 255}};
  for (auto [fadingOut, expected] : cases) {
    makeSegment(200, 255);
    w(103) = fadingOut;  // W[S - 97]
    stretch();
    EXPECT_EQ(mixed(1), expected) << int{fadingOut};
  }
}

// The 98th mixed sample: W[S] x 0.01020449 and W[98] x 0.98979557, each rounded by itself.
TEST_F(StretchFixture, LastMixedSampleWeighsTheSegmentEndAgainstW98) {
  struct Case {
    std::uint8_t last, w98;
    int mixed;
  };
  const Case cases[] = {{255, 255, 255}, {0, 0, 1},     {200, 100, 101},
                        {255, 0, 3},     {0, 255, 252}, {128, 128, 128}};
  for (const Case& c : cases) {
    makeSegment(250, 128);
    w(250) = c.last;
    w(98) = c.w98;
    stretch();
    EXPECT_EQ(mixed(98), c.mixed) << int{c.last} << ", " << int{c.w98};
  }
}

// At the 8th ramp position the walked fade-out factor is 0.92857146 (1 - 7 x step in one
// single-precision operation would be slightly smaller): 7 x 0.92857146 = 6.50000024 gives 7,
// where the one-step factor would give 6. The fade-in factor 0.07142857 takes 21 to
// 1.49999991, which gives 1, where the exact 7/98 would give 1.5 and so 2.
TEST_F(StretchFixture, EighthMixedSampleFollowsTheSinglePrecisionWalk) {
  struct Case {
    std::uint8_t fadingOut, fadingIn;
    int mixed;
  };
  const Case cases[] = {{7, 0, 7}, {10, 21, 10}};
  for (const Case& c : cases) {
    makeSegment(400, 128);
    w(400 - 90) = c.fadingOut;
    w(8) = c.fadingIn;
    stretch();
    EXPECT_EQ(mixed(8), c.mixed) << int{c.fadingOut} << ", " << int{c.fadingIn};
  }
}

// No 16-bit limit: a segment of 40000 samples is stretched whole.
TEST_F(StretchFixture, LongSegmentIsStretchedWhole) {
  makeSegment(40000, 127);
  w(1) = 200;
  w(99) = 99;
  w(39902) = 5;
  w(40000) = 60;
  stretch();
  ASSERT_EQ(out_.size(), 79902u);
  EXPECT_EQ(out_.front(), 200);
  EXPECT_EQ(out_[39901], 5);   // the head ends with W[S - 98]
  EXPECT_EQ(out_[40000], 99);  // the tail starts with W[99]
  EXPECT_EQ(out_.back(), 60);
}

}  // namespace
}  // namespace slowdown

namespace slowdown {
namespace {

// The fade factors of every ramp position, walked in single precision.
struct FadeFactors {
  std::array<float, kRampLength> out{}, in{};
  FadeFactors() {
    const float step = 100.0f / (98.0f * 100.0f);
    float fadingOut = 1.0f;
    float fadingIn = 0.0f;
    for (int k = 0; k < kRampLength; ++k) {
      out[std::size_t(k)] = fadingOut;
      in[std::size_t(k)] = fadingIn;
      fadingOut -= step;
      fadingIn += step;
    }
  }
};

// The cross-fade's formula itself, for the paths to be held to: each product formed in
// double precision and rounded half to even, the sum limited to 1..255.
std::uint8_t FormulaMix(int position, std::uint8_t fadingOut, std::uint8_t fadingIn) {
  static const FadeFactors factors;
  const auto k = std::size_t(position);
  const std::int64_t sum = frame::RoundHalfEven(double(fadingOut) * double(factors.out[k])) +
                           frame::RoundHalfEven(double(fadingIn) * double(factors.in[k]));
  return std::uint8_t(std::clamp<std::int64_t>(sum, 1, 255));
}

// Every pair of samples at every ramp position mixes as the formula says, on each way the
// cross-fade can go on this processor: every position written, and nothing past the ramp.
TEST(CrossFadePaths, EveryPairAtEveryPositionMixesAsTheFormulaSays) {
  std::vector<
      std::pair<const char*, void (*)(const std::uint8_t*, const std::uint8_t*, std::uint8_t*)>>
      paths = {{"portable", cross_fade_paths::Portable}};
  if (frame::RunsAvx2()) paths.emplace_back("avx2", cross_fade_paths::Avx2);
  constexpr std::uint8_t kGuard = 0xA5;  // just past the ramp, which no path may write
  std::uint8_t out[kRampLength], in[kRampLength], expected[kRampLength], mixed[kRampLength + 1];
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      for (int k = 0; k < kRampLength; ++k) {
        out[k] = std::uint8_t(a);
        in[k] = std::uint8_t((b + k) & 0xFF);  // a different partner at every position
        expected[k] = FormulaMix(k, out[k], in[k]);
      }
      for (auto [name, path] : paths) {
        std::fill_n(mixed, kRampLength, 0);  // no mix is 0: a position left unwritten shows
        mixed[kRampLength] = kGuard;
        path(out, in, mixed);
        ASSERT_TRUE(std::equal(expected, expected + kRampLength, mixed))
            << name << " " << a << " " << b;
        ASSERT_EQ(mixed[kRampLength], kGuard) << name;
      }
    }
  }
}

}  // namespace
}  // namespace slowdown
