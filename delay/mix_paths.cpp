// The list of paths with the processor's answer for each, and the choice among them.
#include "delay/mix_paths.h"

#include "delay/formula_lookup.h"
#include "delay/mix_lookups.h"

namespace delay {
namespace {

bool RunsEverywhere() { return true; }

bool RunsAvx2() { return __builtin_cpu_supports("avx2"); }

bool RunsAvx512() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") &&
         __builtin_cpu_supports("avx512vbmi");
}

constexpr MixPathEntry kPaths[] = {
    {MixPath::kAvx512, "avx512", RunsAvx512, Avx512FormulaLookup::mix},
    {MixPath::kAvx2, "avx2", RunsAvx2, Avx2Lookup::mix},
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
