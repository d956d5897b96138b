// The stretcher's output into the target file, after its header record: bytes are appended
// to the target's sound data, repeats are read back from it and written again.
#pragma once

#include <cstdint>
#include <span>

#include "frame/file_layer.h"
#include "frame/sound_writer.h"
#include "slowdown/stretch_sink.h"

namespace slowdown {

class TargetSink : public StretchSink {
 public:
  // The target's position is just after its header record.
  explicit TargetSink(frame::FileHandle target) : sound_(target) {}

  bool write(std::span<const std::uint8_t> bytes) override { return sound_.write(bytes); }
  bool repeat(std::int64_t from, std::int64_t count) override;
  // Cuts the target back to output position `length`, if more was written; false on failure.
  bool cutBackTo(std::int64_t length) { return sound_.cutBackTo(length); }

 private:
  frame::SoundWriter sound_;
  frame::ByteBuffer copy_;
};

}  // namespace slowdown
