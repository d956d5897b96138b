// The layer's own handle numbers and what stands behind them: an open descriptor, whether it
// may be written, and a write buffer. Handles 0 to 4 belong to the standard devices and are
// never given out; the table hands out the lowest free number from 5 upwards, as DOS does.
//
// The tools write one stretched segment at a time (a few hundred bytes, millions of times in
// a run), so writes collect in the handle's buffer and reach the disk in large pieces. The
// buffer is flushed before anything that reads or moves the file position, and at close.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "frame/file_layer.h"

namespace frame {

struct OpenFile {
  int descriptor = -1;
  bool writable = false;
  std::vector<std::uint8_t> pending;  // written by the caller, not yet by the system
};

constexpr std::size_t kWriteBufferSize = 64 * 1024;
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

// Sends the pending bytes to the system; false (with the reason recorded) if any were lost.
bool FlushPending(OpenFile& file);
// Writes every byte, retrying partial writes; false (with the reason recorded) on failure.
bool WriteAllBytes(int descriptor, std::span<const std::uint8_t> bytes);

}  // namespace frame
