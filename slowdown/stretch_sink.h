// Where the streaming stretcher hands its output: segments to append stretched, bytes to
// append, and repeats of bytes it handed out before. A segment too long to hold is written
// partly as a repeat, so the receiver (the target file, or a buffer in memory) must be able
// to read back what it got.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "slowdown/time_stretch.h"

namespace slowdown {

class StretchSink {
 public:
  virtual ~StretchSink() = default;
  // Appends the bytes; false when they could not be written.
  virtual bool write(std::span<const std::uint8_t> bytes) = 0;
  // Appends the segment stretched (time_stretch.h); false when it could not be written. By
  // default its pieces are written one after another.
  virtual bool writeStretched(std::span<const std::uint8_t> segment) {
    std::array<std::uint8_t, kRampLength> fade;
    const StretchedPieces pieces = StretchPieces(segment, fade);
    return write(pieces.head) && write(pieces.fade) && write(pieces.tail);
  }
  // Appends again the `count` output bytes that start at the 0-based output position `from`
  // (all of them written before); false when they could not be read back or written.
  virtual bool repeat(std::int64_t from, std::int64_t count) = 0;
  // Whether the bytes written from now on may be repeated: only a long segment's are, from
  // its first byte. A receiver that keeps recent output in memory for repeats keeps only
  // those; one that keeps everything has nothing to do.
  virtual void keepForRepeats(bool keep) { (void)keep; }
  // The output is complete for now: whatever the receiver holds back goes on to where it
  // goes; false when it could not. A receiver that holds nothing back has nothing to do.
  virtual bool settle() { return true; }
};

}  // namespace slowdown
