// The test binary's replacement of the global operator new: once armed, it counts
// allocations and makes the chosen one throw std::bad_alloc, as a full heap would.
#pragma once

#include <cstdint>

namespace failing_allocator {

// Counts allocations from now on and fails the `failing`-th (counted from 1); 0 counts only.
void Arm(std::uint64_t failing);
// Stops counting and failing; gives the allocations counted while armed.
std::uint64_t Disarm();

}  // namespace failing_allocator
