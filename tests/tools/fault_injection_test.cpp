// Whole runs of both tools disturbed at every step: the k-th operation of the byte-file layer
// fails with a disk's error, or a stop signal arrives at the k-th keyboard poll or clock
// wait. Every such run must end safely: the source keeps its bytes, the screen is given
// back, and the target is either the one an undisturbed run makes or none at all.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "frame/fault_injection.h"
#include "tests/support/whole_run_scenarios.h"

namespace {

using tool_test::Ending;
using tool_test::OccasionsTried;
using tool_test::WholeRun;

class DisturbedRuns : public tool_test::WholeRunFixture {
 protected:
  // The file operations a run without trouble makes.
  std::uint64_t fileOperationsOf(const WholeRun& scenario) {
    std::uint64_t counted = 0;
    runOnce(
        scenario, [](machine::MemoryMachine&) { frame::ScheduleFileFault(0, 0); },
        [&] {
          counted = frame::FileOperationsSoFar();
          frame::ClearFileFault();
        });
    return counted;
  }

  Ending runWithFileFault(const WholeRun& scenario, std::uint64_t operation, int errorNumber) {
    auto schedule = [=](machine::MemoryMachine&) {
      frame::ScheduleFileFault(operation, errorNumber);
    };
    return runOnce(scenario, schedule, [] { frame::ClearFileFault(); });
  }
};

// A search of the directory that fails finds no file, as DOS's search does: the source looks
// missing, so the form asks for the names again, and the scripted keys leave it or run out.
constexpr int kLeftInTheForm = 1;
constexpr int kInputEndedInTheForm = 4;

// A failed operation either did not matter (the run ends as without trouble) or ends the
// tool with status 3, a reason that names the file, and no target.
TEST_F(DisturbedRuns, AFailingFileOperationEndsTheRunAsUsualOrWithAFileErrorAndNoTarget) {
  for (const WholeRun& scenario : tool_test::WholeRuns()) {
    Ending clean = cleanEnding(scenario);
    std::uint64_t operations = fileOperationsOf(scenario);
    ASSERT_GT(operations, 10u) << scenario.name;
    for (int errorNumber : {ENOSPC, EIO, EACCES}) {
      for (std::uint64_t k : OccasionsTried(operations, tool_test::kEveryOccasionUpTo)) {
        std::string context = std::string(scenario.name) + ", operation " + std::to_string(k) +
                              " of " + std::to_string(operations) + " failing with " +
                              std::strerror(errorNumber);
        Ending ending = runWithFileFault(scenario, k, errorNumber);
        expectSourceAndScreenKept(scenario, ending, context);
        if (ending.exitStatus == clean.exitStatus && ending.target == clean.target) continue;
        EXPECT_FALSE(ending.target) << context << ": status " << ending.exitStatus;
        if (ending.exitStatus == kLeftInTheForm || ending.exitStatus == kInputEndedInTheForm) {
          continue;
        }
        EXPECT_EQ(ending.exitStatus, 3) << context << ": " << ending.reason;
        bool namesFile = ending.reason.find("SONG.VOC") != std::string::npos ||
                         ending.reason.find("OUT.VOC") != std::string::npos;
        EXPECT_TRUE(namesFile) << context << ": " << ending.reason;
      }
    }
  }
}

// A signal ends the run at once with 128 + its number; an unfinished target is deleted,
// and one that was finished and kept before the signal came (during the closing tune)
// stays as it was.
TEST_F(DisturbedRuns, AStopSignalAtAnyPollOrWaitEndsTheRunWithItsStatusAndNoTarget) {
  const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  for (const WholeRun& scenario : tool_test::WholeRuns()) {
    Ending clean = cleanEnding(scenario);
    std::uint64_t occasions = 0;  // the polls and waits of the run, counted together
    machine::MemoryMachine* observed = nullptr;
    runOnce(
        scenario, [&](machine::MemoryMachine& m) { observed = &m; },
        [&] { occasions = observed->signals.passed(); });
    ASSERT_GT(occasions, 10u) << scenario.name;
    for (std::uint64_t k : OccasionsTried(occasions, tool_test::kEveryOccasionUpTo)) {
      int signalNumber = kSignals[k % std::size(kSignals)];
      std::string context = std::string(scenario.name) + ", signal " +
                            std::to_string(signalNumber) + " at poll or wait " + std::to_string(k) +
                            " of " + std::to_string(occasions);
      Ending ending = runOnce(
          scenario, [=](machine::MemoryMachine& m) { m.signals.raiseAt(k, signalNumber); }, [] {});
      expectSourceAndScreenKept(scenario, ending, context);
      EXPECT_EQ(ending.exitStatus, 128 + signalNumber) << context << ": " << ending.reason;
      if (ending.target) {
        EXPECT_EQ(ending.target, clean.target) << context;
      }
    }
  }
}

}  // namespace
