// The speaker's square wave: notes change at the exact instants of the changes, at
// 1190000 / divisor Hz, and only the time the speaker is on becomes samples.
#include "machine/terminal/speaker_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace machine {
namespace {

using namespace std::chrono_literals;
using TimePoint = SpeakerRenderer::TimePoint;

// At this rate 100 ms is 4800 samples and 10 ms is 480, which the size checks below rely on.
constexpr unsigned kRate = 48000;
constexpr std::int16_t kAmplitude = 1000;

// Sign changes in samples [first, last), as a frequency.
double FrequencyOf(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t last) {
  // A square wave changes sign twice per period, so the changes are halved and divided by the
  // window's length in seconds: 100 changes in 4800 samples (0.1 s) give 50 / 0.1 = 500 Hz.
  int changes = 0;
  for (std::size_t i = first + 1; i < last; ++i)
    changes += (samples[i] > 0) != (samples[i - 1] > 0);
  return changes / 2.0 / (double(last - first) / kRate);
}

TEST(SpeakerRenderer, TuneNotesChangeAtTheirInstantsAndPitches) {
  // Each divisor is about half the one before, so each note is about an octave higher; 5950 gives
  // 200 Hz, by the same rate under which 595 gives 2000 Hz in the last test.
  const std::vector<std::uint16_t> divisors = {5950, 2975, 1487, 743, 371, 185};
  const auto note = 100ms;
  SpeakerRenderer renderer(kRate, kAmplitude);
  std::vector<std::int16_t> samples;
  TimePoint start(5s);
  renderer.apply({start, divisors[0], true}, samples);
  for (std::size_t i = 1; i < divisors.size(); ++i) {
    // Rendering stops 3 ms short of each change, so the following apply must itself render the old
    // note's last 3 ms up to the exact instant, or the notes would not fill exactly 4800 samples
    // each.
    renderer.renderUntil(start + note * i - 3ms, samples);  // the thread renders as time passes
    renderer.apply({start + note * i, divisors[i], true}, samples);
  }
  // After the speaker goes off, the 10 s rendered next add nothing, which is why the total is six
  // notes' samples.
  renderer.apply({start + note * divisors.size(), divisors.back(), false}, samples);
  renderer.renderUntil(start + 10s, samples);

  const std::size_t perNote = kRate / 10;
  ASSERT_EQ(samples.size(), perNote * divisors.size());
  for (std::size_t i = 0; i < divisors.size(); ++i) {
    double expected = SpeakerRenderer::kTimerHz / divisors[i];
    // One sign change more or less moves the measured frequency by 0.5 / 0.1 = 5 Hz.
    double oneSignChange = 0.5 / 0.1;  // Hz, in a window of 100 ms
    EXPECT_NEAR(FrequencyOf(samples, i * perNote, (i + 1) * perNote), expected,
                expected * 0.01 + oneSignChange)
        << "note " << i;
  }
  // Samples are only ever plus or minus the amplitude: the silence does not appear as zeros.
  for (std::int16_t sample : samples) ASSERT_EQ(std::abs(sample), kAmplitude);
}

TEST(SpeakerRenderer, SilenceBetweenSoundsIsNotRendered) {
  SpeakerRenderer renderer(kRate, kAmplitude);
  std::vector<std::int16_t> samples;
  TimePoint start(1s);
  renderer.apply({start, 1190, true}, samples);
  // 10 ms on gives 480 samples; the 990 ms off until the render's end give none.
  renderer.apply({start + 10ms, 1190, false}, samples);
  renderer.renderUntil(start + 1s, samples);
  EXPECT_EQ(samples.size(), kRate / 100);
  renderer.apply({start + 2s, 1190, true}, samples);
  renderer.renderUntil(start + 2s + 10ms, samples);
  EXPECT_EQ(samples.size(), 2 * kRate / 100);
  // Index 480 is the second sound's first sample.
  EXPECT_GT(samples[kRate / 100], 0) << "a new sound starts at the start of a period";
}

TEST(SpeakerRenderer, DivisorChangesWhileOffTakeEffectAtTheNextSound) {
  SpeakerRenderer renderer(kRate, kAmplitude);
  std::vector<std::int16_t> samples;
  TimePoint start(1s);
  renderer.apply({start, 5950, false}, samples);
  // The first 5 ms are off and yield no samples, so 100 ms of 595 fill all 4800, at 2000 Hz rather
  // than 200 Hz.
  renderer.apply({start + 5ms, 595, true}, samples);
  renderer.renderUntil(start + 105ms, samples);
  ASSERT_EQ(samples.size(), kRate / 10);
  EXPECT_NEAR(FrequencyOf(samples, 0, samples.size()), 2000.0, 40.0);
}

}  // namespace
}  // namespace machine
