// REPRISE's run: shows the run's values, copies the header record, streams the sound
// data through the delay line in chunks of whole delay blocks, shows the bytes completed,
// stops on ESC, mixes the final part and ends the target's sound with the terminator.
#pragma once

#include <cstdint>

#include "app/main_sequence.h"
#include "delay/delay_parameters.h"
#include "frame/voc_layout.h"

namespace delay {

// The delay in samples, the blocks per chunk and the chunk length of a run.
struct ChunkGeometry {
  std::int64_t delaySamples;
  std::int64_t blocksPerChunk;
  std::int64_t chunkLength;
};
ChunkGeometry ChunkGeometryFor(std::int32_t sampleRate, std::int32_t delayMs);

app::RunOutcome RunDelay(app::ToolSession& session, const frame::VocHeader& header,
                         std::int32_t sampleRate, const DelayParameters& parameters);

}  // namespace delay
