// Making the line builds both formula tables once for the run's mixture factor and sizes
// the block buffers, so chunks are mixed without allocating.
#include "delay/delay_line.h"

#include <algorithm>

namespace delay {

DelayLine MakeDelayLine(int delaySamples, float mixtureFactor) {
  assert(delaySamples >= 1);
  DelayLine line{delaySamples, {}, true, {},
                 MakeFullChunkTable(mixtureFactor), MakeFinalPartTable(mixtureFactor)};
  line.previousBlock.reserve(static_cast<std::size_t>(delaySamples));
  line.blockCopy.reserve(static_cast<std::size_t>(delaySamples));
  return line;
}

void MixFinalPart(DelayLine& line, std::span<std::uint8_t> part) {
  if (line.previousBlock.size() > part.size()) line.previousBlock.resize(part.size());
  const std::uint8_t* entries = line.finalPartTable.data();
  for (std::size_t t = 0; t < line.previousBlock.size(); ++t) {
    part[t] = entries[MixIndex(part[t], line.previousBlock[t])];
  }
}

}  // namespace delay
