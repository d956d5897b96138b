// The list of paths with the processor's answer for each, and the choice among them.
#include "delay/mix_paths.h"

#include "delay/formula_lookup.h"
#include "delay/mix_lookups.h"
#include "frame/instruction_sets.h"

namespace delay {
namespace {

bool RunsEverywhere() { return true; }

constexpr MixPathEntry kPaths[] = {
    {MixPath::kAvx512, "avx512", frame::RunsAvx512Vbmi, Avx512FormulaLookup::mix},
    {MixPath::kAvx2, "avx2", frame::RunsAvx2, Avx2Lookup::mix},
    {MixPath::kPortable, "portable", RunsEverywhere, PortableLookup::mix},
};

MixPath ChooseFastest() {
  for (const MixPathEntry& entry : kPaths) {
    if (entry.runsHere()) return entry.path;
  }
  return MixPath::kPortable;
}

}  // namespace

std::span<const MixPathEntry> MixPaths() { return kPaths; }

MixPath FastestMixPath() {
  static const MixPath fastest = ChooseFastest();
  return fastest;
}

}  // namespace delay
