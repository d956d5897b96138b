// The wave is a phase that advances by frequency / sample rate each sample: high in the
// first half of a period, low in the second. A pitch change keeps the phase, as the timer
// does when only its divisor is reloaded; a new sound starts at phase 0.
#include "machine/terminal/speaker_renderer.h"

#include <cmath>

namespace machine {

SpeakerRenderer::SpeakerRenderer(unsigned sampleRate, std::int16_t amplitude)
    : sampleRate_(sampleRate), amplitude_(amplitude) {}

void SpeakerRenderer::apply(const SpeakerState& change, std::vector<std::int16_t>& out) {
  renderUntil(change.at, out);
  if (change.on && !on_) {
    origin_ = change.at;
    rendered_ = 0;
    phase_ = 0;
  }
  // A divisor of 0 counts as 65536, as the timer takes it.
  double divisor = change.divisor == 0 ? 65536.0 : change.divisor;
  step_ = kTimerHz / divisor / sampleRate_;
  on_ = change.on;
}

void SpeakerRenderer::renderUntil(TimePoint until, std::vector<std::int16_t>& out) {
  if (!on_ || until <= origin_) return;
  double seconds = std::chrono::duration<double>(until - origin_).count();
  auto target = static_cast<std::uint64_t>(std::floor(seconds * sampleRate_));
  for (; rendered_ < target; ++rendered_) {
    out.push_back(phase_ < 0.5 ? amplitude_ : std::int16_t(-amplitude_));
    phase_ += step_;
    phase_ -= std::floor(phase_);
  }
}

}  // namespace machine
