// The instruction-set paths of the delay line's full-chunk mixing: which are built in, which
// this processor runs, and the fastest of those, which a run takes. Every path gives the
// same bytes; the tests run each one this processor runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "delay/mix_rule.h"

namespace delay {

enum class MixPath { kAvx512, kAvx2, kPortable };

struct MixPathEntry {
  MixPath path;
  const char* name;
  bool (*runsHere)();
  // The path's mixing: samples[i] becomes rule.table[MixIndex(samples[i], partners[i])].
  void (*mix)(const MixRule& rule, const std::uint8_t* partners, std::uint8_t* samples,
              std::size_t count);
};

// Every path, the fastest first; the last, the portable one, runs everywhere.
std::span<const MixPathEntry> MixPaths();

// The first path of MixPaths() that this processor runs; asked of the processor once.
MixPath FastestMixPath();

}  // namespace delay
