// The speaker tunes that end every run, their notes timed in ticks of the clock.
#pragma once

#include <cstdint>

#include "machine/clock.h"
#include "machine/speaker.h"

namespace frame {

// Plays tune 1..10 of the tune table after waiting for the next tick, and leaves the speaker
// off; any other number only waits for that tick.
void PlayTune(machine::Speaker& speaker, machine::Clock& clock, std::int16_t tuneNumber);

}  // namespace frame
