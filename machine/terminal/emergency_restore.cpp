// The armed steps live in static storage, their bytes side by side in one fixed buffer, so
// the restore needs no allocation; an atomic flag says whether they are armed and is cleared
// before the restore runs, so that it runs once.
#include "machine/terminal/emergency_restore.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>

#include "machine/unfinished_file.h"

namespace machine {
namespace {

struct ArmedStep {
  int fd = -1;
  const char* bytes = nullptr;
  std::size_t length = 0;
  int modesFd = -1;
  bool haveModes = false;
  termios modes{};
};

struct ArmedRestore {
  char bytes[kEmergencyBytes];
  ArmedStep steps[kEmergencySteps];
  std::size_t count = 0;
};

ArmedRestore armed;
std::atomic<bool> isArmed{false};
std::terminate_handler previousTerminate = nullptr;
// The ending for memory that ran out so far that not even the exception could be made.
std::atomic<bool> memoryRanOut{false};
char outOfMemoryLine[256];
int outOfMemoryStatus = 0;

void RestoreThenTerminate() {
  EmergencyCleanup();
  if (memoryRanOut && outOfMemoryStatus != 0) {
    [[maybe_unused]] ssize_t written =
        write(STDERR_FILENO, outOfMemoryLine, std::strlen(outOfMemoryLine));
    _exit(outOfMemoryStatus);
  }
  if (previousTerminate) previousTerminate();
  std::abort();
}

void OnOutOfMemory() {
  memoryRanOut = true;
  throw std::bad_alloc();
}

}  // namespace

void ArmEmergencyRestore(std::span<const UndoStep> steps) {
  isArmed = false;
  std::size_t used = 0;
  armed.count = std::min(steps.size(), kEmergencySteps);
  for (std::size_t index = 0; index < armed.count; ++index) {
    const UndoStep& step = steps[index];
    ArmedStep& kept = armed.steps[index];
    kept.fd = step.fd;
    kept.bytes = armed.bytes + used;
    kept.length = std::min(step.bytes.size(), kEmergencyBytes - used);
    std::copy_n(step.bytes.data(), kept.length, armed.bytes + used);
    used += kept.length;
    kept.modesFd = step.modesFd;
    kept.haveModes = step.modes.has_value();
    if (step.modes) kept.modes = *step.modes;
  }
  isArmed = true;
}

void DisarmEmergencyRestore() { isArmed = false; }

void EmergencyRestore() {
  if (!isArmed.exchange(false)) return;
  for (std::size_t index = armed.count; index-- > 0;) {
    const ArmedStep& step = armed.steps[index];
    if (step.length > 0) {
      // A terminal that takes no output cannot be helped, so the result is not looked at.
      [[maybe_unused]] ssize_t written = write(step.fd, step.bytes, step.length);
    }
    if (step.haveModes) tcsetattr(step.modesFd, TCSANOW, &step.modes);
  }
}

void EmergencyCleanup() {
  DeleteUnfinishedFile();
  EmergencyRestore();
}

void InstallEmergencyExits() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    previousTerminate = std::set_terminate(RestoreThenTerminate);
    std::atexit(EmergencyCleanup);
  });
}

void ExitWhenMemoryRunsOut(const char* programName, const char* reason, int exitStatus) {
  std::snprintf(outOfMemoryLine, sizeof outOfMemoryLine, "%s: %s\n", programName, reason);
  outOfMemoryStatus = exitStatus;
  std::set_new_handler(OnOutOfMemory);
}

}  // namespace machine
