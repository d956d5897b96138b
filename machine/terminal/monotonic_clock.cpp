// Tick n starts n / kTicksPerSecond seconds after the origin; the tick count is the number of
// such starts passed. A sleep waits for the next start and checks the count again, since a
// signal or rounding may end the wait a little early.
#include "machine/terminal/monotonic_clock.h"

#include "machine/terminal/wait.h"

namespace machine {

MonotonicClock::MonotonicClock(PollHook& hook)
    : hook_(hook), origin_(std::chrono::steady_clock::now()) {}

std::uint32_t MonotonicClock::ticks() {
  return static_cast<std::uint32_t>(tickAt(std::chrono::steady_clock::now()));
}

void MonotonicClock::sleepUntilNextTick() {
  hook_.beforeWait();
  std::uint64_t start = tickAt(std::chrono::steady_clock::now());
  for (;;) {
    TimePoint now = std::chrono::steady_clock::now();
    if (tickAt(now) != start) return;
    auto left = std::chrono::ceil<std::chrono::microseconds>(tickStart(start + 1) - now);
    WaitReadable(-1, left);
    hook_.onPoll();  // a signal may have ended the wait
  }
}

std::chrono::microseconds MonotonicClock::timeToNextTick() {
  TimePoint now = std::chrono::steady_clock::now();
  return std::chrono::ceil<std::chrono::microseconds>(tickStart(tickAt(now) + 1) - now);
}

std::uint64_t MonotonicClock::tickAt(TimePoint time) const {
  return static_cast<std::uint64_t>(std::chrono::duration<double>(time - origin_).count() *
                                    kTicksPerSecond);
}

MonotonicClock::TimePoint MonotonicClock::tickStart(std::uint64_t tick) const {
  std::chrono::duration<double> offset(double(tick) / kTicksPerSecond);
  return origin_ + std::chrono::ceil<std::chrono::steady_clock::duration>(offset);
}

}  // namespace machine
