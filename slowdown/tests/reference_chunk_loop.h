// The reference chunk loop, the oracle of the streaming stretcher: the chunk and segment
// loop written plainly, with a buffer of the carry followed by the chunk of 10240 bytes read
// last, 1-based positions, every run-off searched again from its segment start after the
// refill, and the whole segment held in memory.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "slowdown/time_stretch.h"

namespace slowdown::testing {

using Bytes = std::vector<std::uint8_t>;

// The stretched sound data the loop writes for `sound`; `stopRequested` is asked before
// every cut, and a stop keeps what was written.
inline Bytes ReferenceChunkLoopOutput(const Bytes& sound, std::int64_t nominalLength,
                                      const std::function<bool()>& stopRequested) {
  constexpr std::int64_t kChunkSize = 10240;
  Bytes output, input, stretched;
  std::int64_t bytesRead = 0, chunkSize = kChunkSize, segmentStart = 1, probeLength = 0;
  bool lastChunkRead = false, sourceExhausted = false;
  auto n = [&] { return std::int64_t(input.size()); };
  auto refill = [&] {
    std::int64_t remainingBytes = std::int64_t(sound.size()) - bytesRead;
    if (remainingBytes <= 0) sourceExhausted = true;
    if (chunkSize > remainingBytes && !lastChunkRead) {
      lastChunkRead = true;
      if (remainingBytes > 0) {
        chunkSize = remainingBytes;
      } else {
        sourceExhausted = true;
      }
    }
    input.erase(input.begin(), input.begin() + std::min(segmentStart - 1, n()));
    if (!sourceExhausted) {
      input.insert(input.end(), sound.begin() + bytesRead, sound.begin() + bytesRead + chunkSize);
      bytesRead += chunkSize;
    }
    segmentStart = 1;
    probeLength = nominalLength;
  };
  refill();
  while (!(sourceExhausted && segmentStart > n())) {
    if (stopRequested()) break;
    if (sourceExhausted && n() < probeLength) probeLength = n() - 1;
    Cut cut = CutSegment(input, std::size_t(segmentStart), std::size_t(probeLength));
    if (cut.runOff && !sourceExhausted) {
      refill();
      continue;
    }
    std::int64_t next = cut.runOff ? n() + 1 : std::int64_t(cut.nextStart);
    StretchSegment(
        std::span(input).subspan(std::size_t(segmentStart - 1), std::size_t(next - segmentStart)),
        stretched);
    output.insert(output.end(), stretched.begin(), stretched.end());
    segmentStart = next;
    if (sourceExhausted && segmentStart > n()) continue;
    if (segmentStart >= chunkSize) {
      refill();
      continue;
    }
    if (segmentStart + probeLength >= n()) probeLength = n() - segmentStart;
  }
  return output;
}

// A stop check that says stop at its `stopAt`-th call (never for 0) and counts its calls.
struct StopAtCheck {
  std::int64_t stopAt = 0;
  std::int64_t calls = 0;
  std::function<bool()> check() {
    return [this] { return ++calls == stopAt; };
  }
};

}  // namespace slowdown::testing
