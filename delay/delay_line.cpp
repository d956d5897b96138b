// Making the line builds the full-chunk table and formula once for the run's mixture
// factor, sizes the block buffers, so chunks are mixed without allocating, and takes the
// fastest path. The final part, mixed once per run, works its formula out for each sample.
#include "delay/delay_line.h"

#include <utility>

namespace delay {

DelayLine MakeDelayLine(int delaySamples, float mixtureFactor) {
  assert(delaySamples >= 1);
  FullChunkRule rule = MakeFullChunkRule(mixtureFactor);
  DelayLine line{.delaySamples = delaySamples,
                 .previousBlock = {},
                 .firstBlock = true,
                 .blockCopy = {},
                 .mixtureFactor = mixtureFactor,
                 .fullChunkTable = std::move(rule.table),
                 .fullChunkFormula = rule.formula,
                 .path = FastestMixPath()};
  line.previousBlock.reserve(static_cast<std::size_t>(delaySamples));
  line.blockCopy.reserve(static_cast<std::size_t>(delaySamples));
  return line;
}

void MixFinalPart(DelayLine& line, std::span<std::uint8_t> part) {
  if (line.previousBlock.size() > part.size()) line.previousBlock.resize(part.size());
  for (std::size_t i = 0; i < line.previousBlock.size(); ++i) {
    part[i] = FinalPartMix(part[i], line.previousBlock[i], line.mixtureFactor);
  }
}

}  // namespace delay
