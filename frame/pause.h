// The timed pause after a message: whole seconds that a key press ends early.
#pragma once

#include "machine/machine.h"

namespace frame {

// Waits as many ticks as `seconds` hold (18.2 a second, rounded half to even), or until a key
// waits in the buffer; the key stays there for whoever reads next.
void PauseSeconds(machine::Machine& machine, int seconds);

}  // namespace frame
