// The speaker tunes that end every run, and the tick count that times their notes.
#pragma once

#include <cstdint>

#include "machine/clock.h"
#include "machine/speaker.h"

namespace frame {

// Returns after `count` changes of the tick counter (at once for 0 or less), sleeping
// between them. The first change can come sooner than a whole tick.
void WaitTicks(machine::Clock& clock, std::int16_t count);
// Plays tune 1..10 of the tune table after waiting for the next tick, and leaves the speaker
// off; any other number only waits for that tick.
void PlayTune(machine::Speaker& speaker, machine::Clock& clock, std::int16_t tuneNumber);

}  // namespace frame
