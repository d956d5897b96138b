// Whole runs on random data and on a recorded buffer (samples/SPEECH.VOC) against a slow
// reference written straight from the formulas, per sample in double: the first delay
// comes out unchanged, the full chunks and the start of the final part are mixed with the
// source sample one delay earlier, and how the data is split into chunks leaves no trace.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "delay/delay_line.h"
#include "samples/sound_data.h"

namespace delay {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint8_t ReferenceClamp(double value) {
  double rounded = std::nearbyint(value);  // the default rounding mode: half to even
  if (rounded > 255) return 250;
  if (rounded < 1) return 2;
  return static_cast<std::uint8_t>(rounded);
}

// The output of a whole run: K full chunks of `chunkLength` bytes, then the final part.
Bytes ReferenceRun(const Bytes& x, std::size_t d, std::size_t chunkLength, float m) {
  const std::size_t fullEnd = x.size() / chunkLength * chunkLength;
  const std::size_t finalEnd = std::min(x.size(), fullEnd + d);
  Bytes y = x;
  for (std::size_t i = d; i < finalEnd; ++i) {
    double weighted = x[i] + x[i - d] * static_cast<double>(m);
    y[i] = ReferenceClamp(i < fullEnd ? weighted * static_cast<double>(0.6f) : weighted / 2.0);
  }
  return y;
}

// Runs the engine over `data` in chunks of `blocksPerChunk` delays, then the final part.
Bytes EngineRun(Bytes data, std::size_t d, std::size_t blocksPerChunk, float m) {
  DelayLine line = MakeDelayLine(static_cast<int>(d), m);
  const std::size_t chunkLength = d * blocksPerChunk;
  std::span<std::uint8_t> rest(data);
  while (rest.size() >= chunkLength) {
    EXPECT_EQ(MixChunk(line, rest.first(chunkLength), [] { return false; }), MixResult::kFinished);
    rest = rest.subspan(chunkLength);
  }
  MixFinalPart(line, rest);
  return data;
}

Bytes RandomBytes(std::mt19937& random, std::size_t length) {
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes bytes(length);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
  return bytes;
}

// Mixture factors as the entry makes them (entry / 100) and arbitrary single-precision ones.
float RandomMixture(std::mt19937& random, int round) {
  if (round % 2 == 0) return static_cast<float>(std::uniform_int_distribution<int>(0, 9999)(random) / 100.0);
  return std::uniform_real_distribution<float>(0.0f, 4.0f)(random);
}

TEST(DelayLineProperties, RandomRunsMatchTheReferenceForManyMixtures) {
  std::mt19937 random(7031);
  for (int round = 0; round < 300; ++round) {
    std::size_t d = std::uniform_int_distribution<std::size_t>(1, 300)(random);
    std::size_t blocks = std::uniform_int_distribution<std::size_t>(1, 5)(random);
    std::size_t chunks = std::uniform_int_distribution<std::size_t>(1, 3)(random);
    std::size_t finalLength = std::uniform_int_distribution<std::size_t>(0, d * blocks - 1)(random);
    float m = RandomMixture(random, round);
    Bytes source = RandomBytes(random, chunks * d * blocks + finalLength);
    Bytes mixed = EngineRun(source, d, blocks, m);
    ASSERT_EQ(mixed, ReferenceRun(source, d, d * blocks, m)) << "D " << d << " B " << blocks << " m " << m;
    ASSERT_TRUE(std::equal(source.begin(), source.begin() + d, mixed.begin()));
  }
}

TEST(DelayLineProperties, ChunkBoundariesLeaveNoTrace) {
  std::mt19937 random(99);
  const std::size_t d = 37;
  const Bytes source = RandomBytes(random, 12 * d);
  const Bytes oneChunk = EngineRun(source, d, 12, 0.75f);
  for (std::size_t blocks : {1u, 2u, 3u, 4u, 6u}) {
    EXPECT_EQ(EngineRun(source, d, blocks, 0.75f), oneChunk) << blocks << " blocks per chunk";
  }
}

// 250 ms at 11111 samples per second: D = 2778, B = 7, chunks of 19446 bytes.
TEST(DelayLineProperties, RecordedSpeechMatchesTheReference) {
  const Bytes speech = samples::ReadSoundData(VOC_SAMPLES_DIR "/SPEECH.VOC");
  ASSERT_GT(speech.size(), 2u * 19446u);
  for (float m : {0.0f, 0.3f, 0.5f, 1.0f, 2.0f}) {
    Bytes mixed = EngineRun(speech, 2778, 7, m);
    EXPECT_EQ(mixed, ReferenceRun(speech, 2778, 19446, m)) << m;
    EXPECT_TRUE(std::equal(speech.begin(), speech.begin() + 2778, mixed.begin()));
  }
}

}  // namespace
}  // namespace delay
