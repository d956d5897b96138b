// The layer's own handle numbers and what stands behind them: an open descriptor, whether it
// may be written, and a write buffer (see write_buffer.h), which is flushed before anything
// that reads or moves the file position, and at close. Handles 0 to 4 belong to the standard
// devices and are never given out; the table hands out the lowest free number from 5
// upwards, as DOS does.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/file_layer.h"
#include "frame/write_buffer.h"

namespace frame {

struct OpenFile {
  OpenFile(int descriptor, bool writable)
      : descriptor(descriptor), writable(writable), buffer(descriptor) {}
  int descriptor;
  bool writable;
  WriteBuffer buffer;  // written by the caller, not yet by the system
};

constexpr FileHandle kFirstFileHandle = 5;

// Registers an open descriptor, which the table owns from then on: kNoHandle (with the
// reason recorded) when no number is free, and the descriptor is closed then, as it is when
// memory runs out.
FileHandle AddOpenFile(int descriptor, bool writable);
// Whether the number is a handle the table gave out and that is still open.
bool HandleInUse(FileHandle handle) noexcept;
// The file behind a handle, or nullptr (with a bad handle recorded) for a number not in use.
OpenFile* FindOpenFile(FileHandle handle);
void RemoveOpenFile(FileHandle handle) noexcept;

}  // namespace frame
