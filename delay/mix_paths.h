// The instruction-set paths of the delay line's table lookups: which are built in, which
// this processor runs, and the fastest of those, which a run takes. Every path gives the
// same bytes; the tests run each one this processor runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "delay/mix_table.h"

namespace delay {

enum class MixPath { kAvx512Vbmi, kAvx2, kPortable };

struct MixPathEntry {
  MixPath path;
  const char* name;
  bool (*runsHere)();
  // The path's lookup: samples[i] becomes table[MixIndex(samples[i], partners[i])].
  void (*mix)(const std::uint8_t* table, const std::uint8_t* partners, std::uint8_t* samples,
              std::size_t count);
};

// Every path, the fastest first; the last, the portable one, runs everywhere.
std::span<const MixPathEntry> MixPaths();

// The first path of MixPaths() that this processor runs; asked of the processor once.
MixPath FastestMixPath();

// Mixes every sample with the partner at the same place through `table`, on `path`.
void MixSamples(MixPath path, const MixTable& table, const std::uint8_t* partners,
                std::span<std::uint8_t> samples);

}  // namespace delay
