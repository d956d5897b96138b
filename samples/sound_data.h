// Reads a sample recording for the engine tests and benchmarks: every byte from offset 32
// (after the 32-byte header record) to the end of the file is a sample, the terminator
// byte included, just as the tools take them.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace samples {

constexpr std::streamoff kHeaderLength = 32;

// The sound data of the recording at `path`; empty when the file cannot be read.
inline std::vector<std::uint8_t> ReadSoundData(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  file.seekg(kHeaderLength);
  if (!file) return {};
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace samples
