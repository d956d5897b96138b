// The recorded state is a few lock-free atomics in static storage, the only kind of state a
// signal handler may touch; the handlings in force before are kept there too, since a
// fault's handler hands the signal back to them.
#include "machine/terminal/signal_latch.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>

#include "machine/input.h"
#include "machine/terminal/emergency_restore.h"

namespace machine {
namespace {

// The signals whose default action ends the process and after which it can go on running
// until its next poll (the real-time signals are added at run time).
constexpr std::initializer_list<int> kStopSignals = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1,   SIGUSR2, SIGALRM,
    SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT, SIGXCPU};
constexpr std::initializer_list<int> kIgnoredSignals = {SIGPIPE, SIGXFSZ};
constexpr std::initializer_list<int> kFaultSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE,
                                                      SIGABRT, SIGSYS, SIGTRAP};

std::atomic<int> stopSignals{0};
std::atomic<int> firstStopSignalNumber{0};
std::atomic<bool> stopRaised{false};
std::atomic<bool> resized{false};
std::atomic<bool> suspendAsked{false};
std::atomic<bool> continued{false};

struct sigaction previousActions[NSIG];
bool installed[NSIG];

// The handlers of the stop signals do not interrupt each other (see Install), so the first
// one is recorded before any second one runs; whichever ends the process, it ends with the
// first one's status.
void OnStopSignal(int signalNumber) {
  int none = 0;
  firstStopSignalNumber.compare_exchange_strong(none, signalNumber);
  if (stopSignals.fetch_add(1) > 0) {
    EmergencyCleanup();
    _exit(128 + firstStopSignalNumber.load());
  }
}

// The fault is raised again under the handling it had before; a fault of the hardware
// happens again when the handler returns to the instruction that caused it.
void OnFault(int signalNumber) {
  EmergencyCleanup();
  sigaction(signalNumber, &previousActions[signalNumber], nullptr);
  raise(signalNumber);
}

void OnResize(int) { resized = true; }

void OnSuspend(int) { suspendAsked = true; }

void OnContinue(int) { continued = true; }

// Installs the handler (or SIG_IGN) unless the signal came in ignored. While a handler runs,
// the stop signals wait.
void Install(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int stopSignal : kStopSignals) sigaddset(&action.sa_mask, stopSignal);
  for (int realTime = SIGRTMIN; realTime <= SIGRTMAX; ++realTime) {
    sigaddset(&action.sa_mask, realTime);
  }
  struct sigaction& previous = previousActions[signalNumber];
  if (sigaction(signalNumber, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
  installed[signalNumber] = sigaction(signalNumber, &action, nullptr) == 0;
}

void InstallAll(std::initializer_list<int> signalNumbers, void (*handler)(int)) {
  for (int signalNumber : signalNumbers) Install(signalNumber, handler);
}

}  // namespace

SignalLatch::SignalLatch(bool watchTerminal) {
  stopSignals = 0;
  firstStopSignalNumber = 0;
  stopRaised = false;
  resized = false;
  suspendAsked = false;
  continued = false;
  InstallAll(kStopSignals, OnStopSignal);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
    Install(signalNumber, OnStopSignal);
  }
  InstallAll(kIgnoredSignals, SIG_IGN);
  InstallAll(kFaultSignals, OnFault);
  if (watchTerminal) {
    Install(SIGWINCH, OnResize);
    Install(SIGTSTP, OnSuspend);
    Install(SIGCONT, OnContinue);
  }
}

SignalLatch::~SignalLatch() {
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    if (installed[signalNumber]) sigaction(signalNumber, &previousActions[signalNumber], nullptr);
    installed[signalNumber] = false;
  }
}

void SignalLatch::throwIfInterrupted() {
  int signalNumber = firstStopSignalNumber.load();
  if (signalNumber != 0 && !stopRaised.exchange(true)) throw Interrupted(signalNumber);
}

bool SignalLatch::takeResize() { return resized.exchange(false); }

bool SignalLatch::takeSuspend() { return suspendAsked.exchange(false); }

bool SignalLatch::takeContinue() { return continued.exchange(false); }

int SignalLatch::firstStopSignal() const { return firstStopSignalNumber.load(); }

void SignalLatch::stopProcess() {
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction own {};
  sigaction(SIGTSTP, &stop, &own);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &own, nullptr);
}

}  // namespace machine
