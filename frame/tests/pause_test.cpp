// The timed pause in virtual ticks: whole seconds, or less when a key arrives.
#include "frame/pause.h"

#include <gtest/gtest.h>

#include "machine/memory/memory_machine.h"

namespace frame {
namespace {

TEST(PauseSeconds, WaitsTheTicksOfWholeSecondsWithoutAKey) {
  struct Case {
    int seconds;
    std::uint32_t ticks;
  };
  for (Case c : {Case{1, 18}, {2, 36}, {5, 91}, {0, 0}}) {
    machine::MemoryMachine pc;
    PauseSeconds(pc.machine, c.seconds);
    EXPECT_EQ(pc.clock.now(), c.ticks) << c.seconds;
  }
}

TEST(PauseSeconds, AKeyEndsThePauseEarlyAndStaysInTheBuffer) {
  struct Case {
    unsigned keyAtPoll;
    std::uint32_t ticks;
  };
  // The pause collects input twice a tick (its key check and its idle wait); a key at poll 0
  // is there before the first tick.
  for (Case c : {Case{0, 0}, {5, 2}, {9, 4}}) {
    machine::MemoryMachine pc;
    pc.input.addKey(machine::CharKey('y'), c.keyAtPoll);
    PauseSeconds(pc.machine, 2);
    EXPECT_EQ(pc.clock.now(), c.ticks) << c.keyAtPoll;
    EXPECT_EQ(pc.keyboard.takeKey(), machine::CharKey('y'));
  }
}

}  // namespace
}  // namespace frame
