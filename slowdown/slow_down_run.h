// DAWDLE's run: shows the sample rate and the file length, copies the header record,
// streams the sound data through the time-stretch engine in chunks of 10240 bytes,
// shows the bytes read, stops on ESC and ends the target's sound with the terminator.
#pragma once

#include <cstdint>

#include "app/main_sequence.h"
#include "frame/voc_layout.h"

namespace slowdown {

app::RunOutcome RunSlowDown(app::ToolSession& session, const frame::VocHeader& header,
                            std::int32_t sampleRate);

}  // namespace slowdown
