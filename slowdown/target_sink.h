// The stretcher's output into the target file, after its header record: bytes are written
// through the byte-file layer, repeats are read back from the target and written again.
#pragma once

#include <cstdint>
#include <span>

#include "frame/file_layer.h"
#include "slowdown/stretch_sink.h"

namespace slowdown {

class TargetSink : public StretchSink {
 public:
  // `dataStart` is the target's offset of output position 0.
  TargetSink(frame::FileHandle target, std::int64_t dataStart);

  bool write(std::span<const std::uint8_t> bytes) override;
  bool repeat(std::int64_t from, std::int64_t count) override;
  // Cuts the target back to output position `length`, if more was written; false on failure.
  bool cutBackTo(std::int64_t length);

 private:
  frame::FileHandle target_;
  std::int64_t dataStart_;
  std::int64_t written_ = 0;
  frame::ByteBuffer copy_;
};

}  // namespace slowdown
