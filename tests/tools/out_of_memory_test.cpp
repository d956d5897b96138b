// Whole runs of both tools with memory running out at the k-th allocation (this binary's
// operator new fails it): the tools must end with status 5 (an internal error), keep the
// source and leave no unfinished target.
#include <gtest/gtest.h>

#include <new>

#include "app/main_sequence.h"
#include "tests/support/whole_run_scenarios.h"
#include "tests/tools/failing_allocator.h"

namespace {

using tool_test::Ending;
using tool_test::WholeRun;

// As the programs' main does, an error that escapes the tool ends it as an internal error.
WholeRun EndingEscapesAsInternalError(WholeRun scenario) {
  auto run = scenario.run;
  scenario.run = [run](machine::MemoryMachine& m) -> app::ToolResult {
    try {
      return run(m);
    } catch (const std::bad_alloc&) {
      return {app::kExitInternalError, "internal error: escaped"};
    }
  };
  return scenario;
}

class StarvedRuns : public tool_test::WholeRunFixture {};

// An ending after the target was finished and kept (during the closing tune) leaves that
// target as it is; any earlier one leaves none.
TEST_F(StarvedRuns, MemoryRunningOutAtAnyAllocationEndsWithAnInternalErrorAndNoTarget) {
  for (const WholeRun& original : tool_test::WholeRuns()) {
    WholeRun scenario = EndingEscapesAsInternalError(original);
    Ending clean = cleanEnding(scenario);
    std::uint64_t count = 0;
    runOnce(
        scenario, [](machine::MemoryMachine&) { failing_allocator::Arm(0); },
        [&] { count = failing_allocator::Disarm(); });
    ASSERT_GT(count, 10u) << scenario.name;
    for (std::uint64_t k : tool_test::OccasionsTried(count, tool_test::kEveryOccasionUpTo)) {
      std::string context = std::string(scenario.name) + ", allocation " + std::to_string(k) +
                            " of " + std::to_string(count);
      Ending ending = runOnce(
          scenario, [=](machine::MemoryMachine&) { failing_allocator::Arm(k); },
          [] { failing_allocator::Disarm(); });
      expectSourceAndScreenKept(scenario, ending, context);
      EXPECT_EQ(ending.exitStatus, app::kExitInternalError) << context << ": " << ending.reason;
      if (ending.target) {
        EXPECT_EQ(ending.target, clean.target) << context;
      }
    }
  }
}

}  // namespace
