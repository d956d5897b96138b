// A target's sound data written in one pass: the samples go out in order, and the header of
// each continuation block (see block_layout.h) goes out into the stream just before the
// block's first sample, with the length of a full block; only the first block's length and
// a last block that is not full are left for the length patch. Samples written before can be
// read back by their index, across the headers, and the data can be cut back to fewer
// samples. The header record is written before, the terminator after, by voc_layout.h.
#pragma once

#include <cstdint>
#include <span>

#include "frame/file_layer.h"

namespace frame {

class SoundWriter {
 public:
  // The target's position is just after its header record, where sample 0 goes.
  explicit SoundWriter(FileHandle target) : target_(target) {}

  // Appends the samples; false (with the reason recorded) when they could not be written.
  bool write(std::span<const std::uint8_t> samples);
  // Room for the next `count` samples in the target's buffer, to be filled in place and then
  // kept (appended, as write would append them) or dropped. Empty when they do not lie
  // inside one block after its header, or do not fit in the buffer (FileWriteRoom): the
  // caller then fills samples of its own and writes them.
  std::span<std::uint8_t> room(std::size_t count);
  // The largest room there is for the next samples: as far as the block's end and what is
  // left of the buffer allow; empty where a block's header goes first.
  std::span<std::uint8_t> largestRoom();
  bool keepRoom();
  // Keeps the room's first `used` samples and drops the rest.
  bool keepRoom(std::size_t used);
  void dropRoom();
  // Reads the samples from index `from` on into `samples`; false when they cannot all be read.
  bool readBack(std::int64_t from, std::span<std::uint8_t> samples);
  // Cuts the data back to its first `samples` samples, if more were written.
  bool cutBackTo(std::int64_t samples);
  std::int64_t samples() const { return samples_; }

 private:
  FileHandle target_;
  std::int64_t samples_ = 0;
  std::size_t roomSamples_ = 0;  // the samples of the room given last
};

}  // namespace frame
