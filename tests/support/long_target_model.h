// What a kept target holds, worked out the plain way, for tests of the writer that lays it
// out in one pass: the header record with its block length, every sample, and the
// terminator, the samples beyond the first block's 0xFFFFFD moved into continuation blocks
// of 0xFFFFFF samples behind their 4-byte headers (type 2, length), the last one holding
// the rest.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tool_test {

inline std::vector<std::uint8_t> LengthBytes(std::int64_t length) {
  return {std::uint8_t(length), std::uint8_t(length >> 8), std::uint8_t(length >> 16)};
}

inline std::vector<std::uint8_t> LongTargetModel(std::vector<std::uint8_t> header,
                                                 const std::vector<std::uint8_t>& samples) {
  constexpr std::int64_t kFirstBlock = 0xFFFFFD, kBlock = 0xFFFFFF;
  const std::int64_t count = std::int64_t(samples.size());
  const std::vector<std::uint8_t> length = LengthBytes(std::min(count + 2, kBlock));
  std::copy(length.begin(), length.end(), header.begin() + 27);
  std::vector<std::uint8_t> target = header;
  target.insert(target.end(), samples.begin(), samples.begin() + std::min(count, kFirstBlock));
  for (std::int64_t start = kFirstBlock; start < count; start += kBlock) {
    const std::int64_t blockLength = std::min(kBlock, count - start);
    target.push_back(2);
    for (std::uint8_t byte : LengthBytes(blockLength)) target.push_back(byte);
    target.insert(target.end(), samples.begin() + start, samples.begin() + start + blockLength);
  }
  target.push_back(0);
  return target;
}

}  // namespace tool_test
