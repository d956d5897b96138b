// What the program does with every signal that would end it, stop it or tell it of a resize.
//
// - The signals that ask the program to end and that it can end after (SIGINT from Ctrl+C,
//   SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, the profiling and resource-limit
//   alarms and the real-time signals) are only recorded: the program's next poll or wait
//   raises Interrupted for the first one, once, so the tool ends through its own cleanup.
//   A second one means the program did not stop in time: its handler deletes the
//   unfinished file, restores the terminal (EmergencyCleanup) and exits at once with 128 +
//   the first one's number.
// - SIGPIPE and SIGXFSZ are ignored, so that a write to a closed pipe or past the file-size
//   limit fails as a write and the tool reports it, instead of the process dying unseen.
// - The faults (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGSYS, SIGTRAP) run the same
//   cleanup and then meet the handling they had before (the default one, or a sanitizer's).
// - With a terminal to watch, SIGWINCH records a resize, SIGTSTP (Ctrl+Z) a request to
//   suspend and SIGCONT that the process went on after a stop (SIGSTOP, say, which no
//   program can catch), each carried out at the next poll or wait (see TerminalSession).
//
// A signal that the program inherited as ignored (SIGHUP under nohup, SIGINT in a
// background job of a script) stays ignored. The handlers are installed without
// SA_RESTART, so a signal also ends a wait early.
#pragma once

namespace machine {

class SignalLatch {
 public:
  // Installs the handlers; those of SIGWINCH and SIGTSTP only when `watchTerminal`.
  explicit SignalLatch(bool watchTerminal);
  // Puts the previous handlers back.
  ~SignalLatch();
  SignalLatch(const SignalLatch&) = delete;
  SignalLatch& operator=(const SignalLatch&) = delete;

  // Raises Interrupted if a stop signal arrived that has not been raised yet.
  void throwIfInterrupted();
  // True once after each resize.
  bool takeResize();
  // True once after each Ctrl+Z.
  bool takeSuspend();
  // True once after the process was continued.
  bool takeContinue();
  // The number of the first stop signal that arrived, 0 while none did.
  int firstStopSignal() const;
  // Stops the process as Ctrl+Z does by default; returns when it is continued (fg).
  void stopProcess();
};

}  // namespace machine
