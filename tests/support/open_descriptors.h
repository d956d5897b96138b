// How many file descriptors the process holds open, for the checks that a run closes every
// descriptor it opened (the listing's own descriptor is counted each time alike).
#pragma once

#include <cstddef>
#include <filesystem>
#include <iterator>

namespace tool_test {

inline std::size_t OpenDescriptorCount() {
  std::filesystem::directory_iterator listing("/proc/self/fd");
  return std::size_t(std::distance(listing, std::filesystem::directory_iterator()));
}

}  // namespace tool_test
