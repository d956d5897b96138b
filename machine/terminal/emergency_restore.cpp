// The armed state lives in static storage with a fixed-size byte buffer, so the restore
// needs no allocation; an atomic flag says whether it is armed and is cleared before the
// restore runs, so that it runs once.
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

struct ArmedRestore {
  char bytes[512];
  std::size_t length = 0;
  int outputFd = -1;
  int modesFd = -1;
  bool haveModes = false;
  termios modes{};
};

ArmedRestore armed;
std::atomic<bool> isArmed{false};
std::terminate_handler previousTerminate = nullptr;

void restoreThenTerminate() {
  emergencyCleanup();
  if (previousTerminate) previousTerminate();
  std::abort();
}

}  // namespace

void armEmergencyRestore(std::string_view bytes, int outputFd, int modesFd, const termios* modes) {
  isArmed = false;
  armed.length = std::min(bytes.size(), sizeof armed.bytes);
  std::copy_n(bytes.data(), armed.length, armed.bytes);
  armed.outputFd = outputFd;
  armed.modesFd = modesFd;
  armed.haveModes = modes != nullptr;
  if (modes) armed.modes = *modes;
  isArmed = true;
}

void disarmEmergencyRestore() { isArmed = false; }

void emergencyRestore() {
  if (!isArmed.exchange(false)) return;
  // A terminal that takes no output cannot be helped, so the result is not looked at.
  [[maybe_unused]] ssize_t written = write(armed.outputFd, armed.bytes, armed.length);
  if (armed.haveModes) tcsetattr(armed.modesFd, TCSANOW, &armed.modes);
}

void emergencyCleanup() {
  deleteUnfinishedFile();
  emergencyRestore();
}

void installEmergencyExits() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    previousTerminate = std::set_terminate(restoreThenTerminate);
    std::atexit(emergencyCleanup);
  });
}

}  // namespace machine
