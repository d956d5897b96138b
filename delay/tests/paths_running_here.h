// The lookup paths that this processor runs, for tests that run the engine on each of them.
#pragma once

#include <vector>

#include "delay/mix_paths.h"

namespace delay {

inline std::vector<MixPathEntry> PathsRunningHere() {
  std::vector<MixPathEntry> running;
  for (const MixPathEntry& entry : MixPaths()) {
    if (entry.runsHere()) running.push_back(entry);
  }
  return running;
}

}  // namespace delay
