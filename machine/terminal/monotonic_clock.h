// The BIOS tick counter on the monotonic clock: 1193182 / 65536 ticks a second, counted
// from the clock's construction. Sleeps show the screen first (through the hook), and a
// signal that cuts a sleep short is raised at once.
#pragma once

#include <chrono>

#include "machine/clock.h"
#include "machine/terminal/poll_hook.h"

namespace machine {

class MonotonicClock : public Clock {
 public:
  explicit MonotonicClock(PollHook& hook);

  std::uint32_t ticks() override;
  void sleepUntilNextTick() override;
  std::chrono::microseconds timeToNextTick() override;

 private:
  using TimePoint = std::chrono::steady_clock::time_point;
  std::uint64_t tickAt(TimePoint time) const;
  TimePoint tickStart(std::uint64_t tick) const;

  PollHook& hook_;
  TimePoint origin_;
};

}  // namespace machine
