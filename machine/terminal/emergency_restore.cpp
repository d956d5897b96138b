// The armed steps live in static storage, their bytes side by side in one fixed buffer, so
// the restore needs no allocation; an atomic flag says whether they are armed and is cleared
// before the restore runs, so that it runs once.
#include "machine/terminal/emergency_restore.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>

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

void RestoreThenTerminate() {
  EmergencyCleanup();
  if (previousTerminate) previousTerminate();
  std::abort();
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

}  // namespace machine
