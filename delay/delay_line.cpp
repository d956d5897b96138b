// Making the line builds both formula tables once for the run's mixture factor, sizes the
// block buffers, so chunks are mixed without allocating, and takes the fastest lookup path.
#include "delay/delay_line.h"

namespace delay {

DelayLine MakeDelayLine(int delaySamples, float mixtureFactor) {
  assert(delaySamples >= 1);
  DelayLine line{delaySamples, {}, true, {},
                 MakeFullChunkTable(mixtureFactor), MakeFinalPartTable(mixtureFactor),
                 FastestMixPath()};
  line.previousBlock.reserve(static_cast<std::size_t>(delaySamples));
  line.blockCopy.reserve(static_cast<std::size_t>(delaySamples));
  return line;
}

void MixFinalPart(DelayLine& line, std::span<std::uint8_t> part) {
  if (line.previousBlock.size() > part.size()) line.previousBlock.resize(part.size());
  MixSamples(line.path, line.finalPartTable, line.previousBlock.data(),
             part.first(line.previousBlock.size()));
}

}  // namespace delay
