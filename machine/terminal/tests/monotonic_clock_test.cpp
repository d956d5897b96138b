// The tick counter on the monotonic clock: it counts about 18.2 ticks a second, a sleep
// ends once the counter has changed, and the screen gets its chance before every sleep.
#include "machine/terminal/monotonic_clock.h"

#include <gtest/gtest.h>

#include <thread>

namespace machine {
namespace {

using namespace std::chrono_literals;

class WaitCountingHook : public PollHook {
 public:
  void onPoll() override {}
  void beforeWait() override { ++waits; }
  int waits = 0;
};

TEST(MonotonicClock, SleepEndsWhenTheCounterChanges) {
  WaitCountingHook hook;
  MonotonicClock clock(hook);
  for (int sleep = 1; sleep <= 3; ++sleep) {
    std::uint32_t before = clock.ticks();
    auto left = clock.timeToNextTick();
    EXPECT_GT(left, 0us);
    EXPECT_LE(left, 54926us);
    clock.sleepUntilNextTick();
    EXPECT_NE(clock.ticks(), before);
    EXPECT_EQ(hook.waits, sleep);
  }
}

TEST(MonotonicClock, CountsAtTheBiosRate) {
  WaitCountingHook hook;
  MonotonicClock clock(hook);
  auto started = std::chrono::steady_clock::now();
  std::uint32_t first = clock.ticks();
  std::this_thread::sleep_for(600ms);
  std::uint32_t counted = clock.ticks() - first;
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_NEAR(counted, seconds * Clock::kTicksPerSecond, 1.0);
}

}  // namespace
}  // namespace machine
