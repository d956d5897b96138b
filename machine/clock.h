// The BIOS tick counter: 1193182 / 65536 ticks a second (about 18.2, 54.9 ms each), and the
// waits counted in its ticks.
#pragma once

#include <chrono>
#include <cstdint>

namespace machine {

class Clock {
 public:
  static constexpr double kTicksPerSecond = 1193182.0 / 65536.0;

  virtual ~Clock() = default;
  // The tick count; it wraps like the BIOS counter's low word and only inequality matters.
  virtual std::uint32_t ticks() = 0;
  // Sleeps until the counter has changed.
  virtual void sleepUntilNextTick() = 0;
  // Time left until the counter next changes. A virtual clock jumps to that change
  // and reports zero, so loops that sleep for this long run in no real time.
  virtual std::chrono::microseconds timeToNextTick() = 0;
};

// Returns after `count` changes of the tick counter (at once for 0 or less), sleeping
// between them. The first change can come sooner than a whole tick.
void WaitTicks(Clock& clock, std::int16_t count);

}  // namespace machine
