// The last bytes the stretcher handed out, kept in memory: a long segment's second copy is
// mostly a few hundred bytes it wrote a moment ago, which are then copied from here rather
// than read back from the target (which would first wait for every write to reach the file).
#pragma once

#include <cstdint>
#include <span>

#include "frame/unzeroed_bytes.h"

namespace slowdown {

class RecentOutput {
 public:
  static constexpr std::int64_t kKept = 256 * 1024;

  // Appends bytes at the end of the output.
  void append(std::span<const std::uint8_t> bytes);
  // The output ends at `end` now, and nothing before it is kept: what follows is appended
  // from there on.
  void restartAt(std::int64_t end);
  // The output ends at `end` now (a cut back); the bytes beyond it are forgotten.
  void cutBackTo(std::int64_t end);
  // Whether the `count` bytes from output position `from` on are kept.
  bool holds(std::int64_t from, std::int64_t count) const;
  // Copies kept bytes from output position `from` on.
  void copy(std::int64_t from, std::span<std::uint8_t> bytes) const;

 private:
  frame::UnzeroedBytes ring_ = frame::UnzeroedBytes(std::size_t(kKept));
  std::int64_t end_ = 0;    // the output position after the last byte
  std::int64_t start_ = 0;  // the first output position kept
};

}  // namespace slowdown
