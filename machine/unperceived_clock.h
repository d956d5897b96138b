// A clock whose waits for the next tick take no time while nobody could perceive what they
// pace: nothing is drawn, and the speaker is silent or sounds where nobody can hear it. Such
// a wait lets the tick count change at once, as if the tick had passed, so everything timed
// in ticks (the opening animation's frames, a tune's notes) still takes the same steps; a
// wait that anyone could perceive is the underlying clock's own.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "machine/clock.h"

namespace machine {

class UnperceivedClock : public Clock {
 public:
  // `perceivable` tells whether anyone could see or hear the machine at this moment.
  UnperceivedClock(Clock& clock, std::function<bool()> perceivable,
                   std::function<void()> onSkippedWait)
      : clock_(clock),
        perceivable_(std::move(perceivable)),
        onSkippedWait_(std::move(onSkippedWait)) {}

  std::uint32_t ticks() override { return clock_.ticks() + skippedTicks_; }
  void sleepUntilNextTick() override;
  std::chrono::microseconds timeToNextTick() override { return clock_.timeToNextTick(); }

 private:
  Clock& clock_;
  std::function<bool()> perceivable_;
  std::function<void()> onSkippedWait_;
  std::uint32_t skippedTicks_ = 0;
};

}  // namespace machine
