// The PC speaker as samples. The speaker's state changes (divisor, on, off) come with the
// instant they happened, and the renderer turns them into a square wave at
// 1190000 / divisor Hz that changes pitch and stops at exactly those instants, whenever it
// learns of them. Only the time the speaker is on is rendered: a stream starts at an
// instant the speaker is switched on, and the silence between two sounds is not rendered
// (the device simply waits).
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace machine {

struct SpeakerState {
  std::chrono::steady_clock::time_point at;
  std::uint16_t divisor;
  bool on;
};

class SpeakerRenderer {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  static constexpr double kTimerHz = 1190000.0;

  SpeakerRenderer(unsigned sampleRate, std::int16_t amplitude);

  // Renders up to the change's instant, then takes the new state.
  void apply(const SpeakerState& change, std::vector<std::int16_t>& out);
  // Renders the sound from the last rendered sample up to `until` (nothing while off).
  void renderUntil(TimePoint until, std::vector<std::int16_t>& out);
  bool on() const { return on_; }

 private:
  unsigned sampleRate_;
  std::int16_t amplitude_;
  TimePoint origin_{};
  std::uint64_t rendered_ = 0;
  double step_ = 0;
  double phase_ = 0;
  bool on_ = false;
};

}  // namespace machine
