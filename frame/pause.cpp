// The pause counts changes of the tick counter and sleeps between its checks in the
// keyboard's idle wait, which a key or the next tick ends, so it never spins.
#include "frame/pause.h"

#include "frame/round_half_even.h"

namespace frame {

void PauseSeconds(machine::Machine& machine, int seconds) {
  std::int64_t remaining = RoundHalfEven(seconds * machine::Clock::kTicksPerSecond);
  std::uint32_t lastTick = machine.clock.ticks();
  while (remaining > 0 && !machine.keyboard.keyWaiting()) {
    machine.keyboard.idle(machine.clock.timeToNextTick());
    std::uint32_t now = machine.clock.ticks();
    if (now != lastTick) {
      lastTick = now;
      --remaining;
    }
  }
}

}  // namespace frame
