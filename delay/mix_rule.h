// What a lookup mixes by: the table of every pair's result, and for the paths that work
// the full-chunk formula out instead, its constants (the table then serves the lanes
// near a rounding tie).
#pragma once

#include <cstdint>

#include "delay/full_chunk_formula.h"

namespace delay {

struct MixRule {
  const std::uint8_t* table;
  FullChunkFormula formula;
};

}  // namespace delay
