// The sound data of a source as one stream of samples, wherever converters have split it
// into blocks. The first block's data ends where its length field says (offset 30 +
// length). When that end lies at or after offset 32, inside the file, and the byte there is
// 2, a continuation block follows: its 4-byte header (type and 24-bit length) is skipped and
// its data continues the sound; the block after it is examined the same way. Every other
// byte up to the end of the file is sound data, the terminator and anything after the last
// continuation block included, so a single-block file streams exactly its bytes from offset
// 32 to the end, as before. A continuation that runs past the end of the file ends there; a
// byte 2 with fewer than 4 bytes left in the file is no header, those bytes stay sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "frame/file_layer.h"
#include "frame/unzeroed_bytes.h"

namespace frame {

class SoundStream {
 public:
  // The sound is read from `source` after its 32-byte header record; `firstBlockLength` is
  // the length field of that record.
  SoundStream(FileHandle source, std::int64_t firstBlockLength);

  // Fills `samples` with the next sound bytes and gives how many it delivered: fewer than
  // asked only at the end of the file; -1 on a read error.
  std::int64_t read(std::span<std::uint8_t> samples);
  // The file bytes taken so far, counted from the start of the file: the header record,
  // the sound delivered and the block headers passed on the way.
  std::int64_t fileBytesConsumed() const { return position_; }

 private:
  std::size_t buffered() const { return end_ - begin_; }
  std::span<std::uint8_t> inBlock(std::span<std::uint8_t> samples) const;
  std::int64_t takeBuffered(std::span<std::uint8_t> samples);
  std::int64_t readDirectly(std::span<std::uint8_t> samples);
  bool examineBlockEnd();
  bool bufferAtLeast(std::size_t count);
  std::int64_t refill();

  FileHandle source_;
  UnzeroedBytes buffer_;
  std::size_t begin_ = 0;  // the unconsumed bytes are buffer_[begin_, end_)
  std::size_t end_ = 0;
  std::int64_t position_;  // file offset of buffer_[begin_]
  std::int64_t blockEnd_;  // where the current block's data ends; kNoBlockEnd: at the file's end
};

}  // namespace frame
