// The signals that ask the program to stop (SIGINT from Ctrl+C, SIGTERM, SIGHUP) and the
// resize signal SIGWINCH. The handlers only record them: the program's next poll or wait
// raises Interrupted for the first stop signal, once, so the tool ends through its own
// cleanup. A second stop signal means the program did not stop in time: its handler
// restores the terminal (emergencyRestore) and exits at once with 128 + the signal number.
// The handlers are installed without SA_RESTART, so a signal also ends a wait early.
#pragma once

#include <signal.h>

#include <array>

namespace machine {

class SignalLatch {
 public:
  // Installs the handlers; the resize handler only when `watchResize`.
  explicit SignalLatch(bool watchResize);
  // Puts the previous handlers back.
  ~SignalLatch();
  SignalLatch(const SignalLatch&) = delete;
  SignalLatch& operator=(const SignalLatch&) = delete;

  // Raises Interrupted if a stop signal arrived that has not been raised yet.
  void throwIfInterrupted();
  // True once after each resize.
  bool takeResize();

 private:
  static constexpr std::array<int, 4> kSignals = {SIGINT, SIGTERM, SIGHUP, SIGWINCH};
  std::array<struct sigaction, kSignals.size()> previous_{};
  std::array<bool, kSignals.size()> installed_{};
};

}  // namespace machine
