// Holding back the asynchronous signals (every one but the faults of the program itself):
// while they are held, one that arrives waits, and is delivered when they are let go. A
// step that must not be cut in two (a file renamed and marked together) holds them while it
// runs; a program whose exit status is decided holds them until it exits, so that no later
// signal changes how it ends.
#pragma once

#include <signal.h>

namespace machine {

class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// Holds them for the rest of the process.
void HoldSignalsUntilExit();

}  // namespace machine
