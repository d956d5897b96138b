// The recorded state is a few lock-free atomics in static storage, the only kind of state a
// signal handler may touch.
#include "machine/terminal/signal_latch.h"

#include <unistd.h>

#include <atomic>

#include "machine/input.h"
#include "machine/terminal/emergency_restore.h"

namespace machine {
namespace {

std::atomic<int> stopSignals{0};
std::atomic<int> firstStopSignal{0};
std::atomic<bool> stopRaised{false};
std::atomic<bool> resized{false};

void onStopSignal(int signalNumber) {
  if (stopSignals.fetch_add(1) > 0) {
    emergencyRestore();
    _exit(128 + signalNumber);
  }
  firstStopSignal = signalNumber;
}

void onResize(int) { resized = true; }

}  // namespace

SignalLatch::SignalLatch(bool watchResize) {
  stopSignals = 0;
  firstStopSignal = 0;
  stopRaised = false;
  resized = false;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    bool resize = kSignals[i] == SIGWINCH;
    if (resize && !watchResize) continue;
    struct sigaction action {};
    action.sa_handler = resize ? onResize : onStopSignal;
    sigemptyset(&action.sa_mask);
    installed_[i] = sigaction(kSignals[i], &action, &previous_[i]) == 0;
  }
}

SignalLatch::~SignalLatch() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (installed_[i]) sigaction(kSignals[i], &previous_[i], nullptr);
  }
}

void SignalLatch::throwIfInterrupted() {
  int signalNumber = firstStopSignal.load();
  if (signalNumber != 0 && !stopRaised.exchange(true)) throw Interrupted(signalNumber);
}

bool SignalLatch::takeResize() { return resized.exchange(false); }

}  // namespace machine
