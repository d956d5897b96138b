// A skipped wait counts one tick more than the underlying clock has seen.
#include "machine/unperceived_clock.h"

namespace machine {

void UnperceivedClock::sleepUntilNextTick() {
  if (perceivable_()) {
    clock_.sleepUntilNextTick();
  } else {
    onSkippedWait_();
    ++skippedTicks_;
  }
}

}  // namespace machine
