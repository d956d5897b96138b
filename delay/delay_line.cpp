// Making the line builds both formula tables once for the run's mixture factor, sizes the
// block buffers, so chunks are mixed without allocating, and takes the fastest path. The
// final part, mixed once per run, takes the portable lookup.
#include "delay/delay_line.h"

namespace delay {

DelayLine MakeDelayLine(int delaySamples, float mixtureFactor) {
  assert(delaySamples >= 1);
  DelayLine line{delaySamples,
                 {},
                 true,
                 {},
                 MakeFullChunkTable(mixtureFactor),
                 MakeFinalPartTable(mixtureFactor),
                 MakeFullChunkFormula(mixtureFactor),
                 FastestMixPath()};
  line.previousBlock.reserve(static_cast<std::size_t>(delaySamples));
  line.blockCopy.reserve(static_cast<std::size_t>(delaySamples));
  return line;
}

void MixFinalPart(DelayLine& line, std::span<std::uint8_t> part) {
  if (line.previousBlock.size() > part.size()) line.previousBlock.resize(part.size());
  PortableLookup::mix({line.finalPartTable.data(), {}}, line.previousBlock.data(), part.data(),
                      line.previousBlock.size());
}

}  // namespace delay
