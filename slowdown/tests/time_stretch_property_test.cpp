// Properties of whole runs over random buffers and a recorded one (samples/SPEECH.VOC):
// the segments cut from a buffer join to give it back, every stretched segment has its
// length, and a slow literal reference of the stretch (196-element fade array, factors
// walked in single precision, products rounded one by one) agrees byte for byte.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "samples/sound_data.h"
#include "slowdown/time_stretch.h"

namespace slowdown {
namespace {

// The stretch as written out step by step, in double, independent of the engine's tables.
std::vector<std::uint8_t> ReferenceStretch(const std::vector<std::uint8_t>& w) {
  const std::size_t s = w.size();
  std::vector<std::uint8_t> out(w);
  if (s <= 98) {
    out.insert(out.end(), w.begin(), w.end());
    return out;
  }
  std::vector<std::uint8_t> tail(w.begin() + 98, w.end());
  std::int16_t fadeArray[197];  // elements 1..196
  for (int k = 1; k <= 98; ++k) fadeArray[k] = w[s - 98 + k - 1];
  for (int k = 99; k <= 196; ++k) fadeArray[k] = w[k - 99];
  const float step = 100.0f / (98.0f * 100.0f);
  float factor = 1.0f;
  for (int k = 1; k <= 98; ++k, factor = factor - step)
    fadeArray[k] = std::nearbyint(fadeArray[k] * double{factor});
  factor = 0.0f;
  for (int k = 99; k <= 196; ++k, factor = factor + step)
    fadeArray[k] = std::nearbyint(fadeArray[k] * double{factor});
  for (int k = 1; k <= 98; ++k) {
    int v = fadeArray[k] + fadeArray[k + 98];
    out[s - 98 + k - 1] = static_cast<std::uint8_t>(v > 255 ? 255 : (v < 1 ? 1 : v));
  }
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

// Cuts a whole buffer into segments the way a run does at the end of the data: the probe is
// pulled back onto the last sample, and a run-off takes the rest of the buffer.
std::vector<std::vector<std::uint8_t>> CutAll(const std::vector<std::uint8_t>& buffer,
                                              std::size_t nominal) {
  std::vector<std::vector<std::uint8_t>> segments;
  const std::size_t n = buffer.size();
  std::size_t start = 1;
  while (start <= n) {
    std::size_t probe = std::min(nominal, n - start);
    Cut cut = CutSegment(buffer, start, probe);
    std::size_t next = cut.runOff ? n + 1 : cut.nextStart;
    EXPECT_GT(next, start);
    if (next <= start) break;
    segments.emplace_back(buffer.begin() + (start - 1), buffer.begin() + (next - 1));
    start = next;
  }
  return segments;
}

// Joins the segments back together, checks every stretch against the reference and gives
// the total output length.
std::size_t CheckRun(const std::vector<std::uint8_t>& buffer, std::size_t nominal) {
  std::vector<std::uint8_t> joined, out;
  std::size_t outputLength = 0;
  for (const auto& segment : CutAll(buffer, nominal)) {
    joined.insert(joined.end(), segment.begin(), segment.end());
    StretchSegment(segment, out);
    std::size_t s = segment.size();
    EXPECT_EQ(out.size(), s > 98 ? 2 * s - 98 : 2 * s);
    EXPECT_EQ(out, ReferenceStretch(segment)) << "segment of " << s;
    outputLength += out.size();
  }
  EXPECT_EQ(joined, buffer);
  return outputLength;
}

// A wandering wave: steps of up to `stepSize`, so crossings come at every kind of distance.
std::vector<std::uint8_t> RandomWave(std::mt19937& random, std::size_t length, int stepSize) {
  std::uniform_int_distribution<int> step(-stepSize, stepSize);
  std::vector<std::uint8_t> wave;
  int value = 128;
  for (std::size_t i = 0; i < length; ++i) {
    value = std::clamp(value + step(random), 0, 255);
    wave.push_back(static_cast<std::uint8_t>(value));
  }
  return wave;
}

TEST(TimeStretchProperties, RandomBuffersJoinBackAndMatchTheReference) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::size_t> length(1, 4000);
  std::uniform_int_distribution<std::size_t> nominal(0, 903);
  for (int round = 0; round < 200; ++round) {
    int stepSize = 1 + round % 64;
    CheckRun(RandomWave(random, length(random), stepSize), nominal(random));
  }
}

TEST(TimeStretchProperties, RecordedSpeechJoinsBackAndComesOutAbout168TimesAsLong) {
  const std::vector<std::uint8_t> speech = samples::ReadSoundData(VOC_SAMPLES_DIR "/SPEECH.VOC");
  ASSERT_GT(speech.size(), 30000u);
  std::size_t outputLength = CheckRun(speech, NominalLength(11111));
  double ratio = static_cast<double>(outputLength) / static_cast<double>(speech.size());
  EXPECT_GT(ratio, 1.6);
  EXPECT_LT(ratio, 1.75);
}

}  // namespace
}  // namespace slowdown
