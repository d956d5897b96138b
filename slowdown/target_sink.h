// The stretcher's output into the target file, after its header record: bytes are appended
// to the target's sound data; repeats are copied from the recent output of a long segment
// kept in memory, or read back from the target when they are older, and written again.
// Stretched segments are made straight into one room of the target's buffer after another,
// each room as large as the buffer and the block allow: the segments that fill a room are
// kept together, when the next does not fit, before anything else is written, read back or
// cut, and when the output settles.
#pragma once

#include <cstdint>
#include <span>

#include "frame/file_layer.h"
#include "frame/sound_writer.h"
#include "slowdown/recent_output.h"
#include "slowdown/stretch_sink.h"

namespace slowdown {

class TargetSink : public StretchSink {
 public:
  // The target's position is just after its header record.
  explicit TargetSink(frame::FileHandle target) : sound_(target) {}

  bool write(std::span<const std::uint8_t> bytes) override;
  bool writeStretched(std::span<const std::uint8_t> segment) override;
  bool repeat(std::int64_t from, std::int64_t count) override;
  void keepForRepeats(bool keep) override;
  bool settle() override;
  // Cuts the target back to output position `length`, if more was written; false on failure.
  bool cutBackTo(std::int64_t length);

 private:
  bool copyBack(std::int64_t from, std::span<std::uint8_t> bytes);

  frame::SoundWriter sound_;
  RecentOutput recent_;
  bool keeping_ = false;  // a long segment's bytes are being written
  frame::ByteBuffer copy_;
  std::span<std::uint8_t> room_;  // in the target's buffer: stretched segments fill it
  std::size_t filled_ = 0;        // the bytes of room_ they have filled
};

}  // namespace slowdown
