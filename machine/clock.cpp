/*
 * Counts tick changes by sleeping until the counter differs from each tick's starting value.
 */
#include "machine/clock.h"

namespace machine {

void WaitTicks(Clock& clock, std::int16_t count) {
  for (std::int16_t tick = 0; tick < count; ++tick) {
    std::uint32_t start = clock.ticks();
    while (clock.ticks() == start) clock.sleepUntilNextTick();
  }
}

}  // namespace machine
