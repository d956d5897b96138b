// The faults stay deliverable: held back, a fault of the program would end it unseen.
#include "machine/held_signals.h"

#include <initializer_list>

namespace machine {
namespace {

sigset_t AsynchronousSignals() {
  sigset_t signals;
  sigfillset(&signals);
  for (int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS, SIGABRT}) {
    sigdelset(&signals, fault);
  }
  return signals;
}

}  // namespace

SignalsHeld::SignalsHeld() {
  sigset_t held = AsynchronousSignals();
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void HoldSignalsUntilExit() {
  sigset_t held = AsynchronousSignals();
  pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

}  // namespace machine
