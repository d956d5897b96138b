// Reading, writing, length and close on open handles. Writes collect in the handle's buffer
// (see handle_table.h); everything that reads, moves the position or closes flushes first.
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "frame/failure_reason.h"
#include "frame/file_layer.h"
#include "frame/handle_table.h"

namespace frame {
namespace {

// Reads until the span is full or the file ends; the bytes delivered, or -1 on an error
// before any byte arrived.
std::int32_t ReadFully(int descriptor, std::span<std::uint8_t> bytes) {
  std::size_t delivered = 0;
  while (delivered < bytes.size()) {
    ssize_t got = read(descriptor, bytes.data() + delivered, bytes.size() - delivered);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RecordSystemError(errno);
    if (got <= 0) return delivered == 0 && got < 0 ? -1 : std::int32_t(delivered);
    delivered += std::size_t(got);
  }
  return std::int32_t(delivered);
}

OpenFile* FlushedFile(FileHandle handle) {
  OpenFile* file = FindOpenFile(handle);
  if (file) FlushPending(*file);
  return file;
}

}  // namespace

std::int32_t FileRead(FileHandle handle, std::span<std::uint8_t> bytes) {
  ClearFailure();
  if (bytes.empty()) {
    RecordFailure("empty buffer");
    return -1;
  }
  OpenFile* file = FlushedFile(handle);
  if (!file) return -1;
  std::int32_t delivered = ReadFully(file->descriptor, bytes);
  if (delivered >= 0 && std::size_t(delivered) < bytes.size()) RecordFailure("short read");
  return delivered;
}

std::int32_t FileRead(FileHandle handle, ByteBuffer& buffer) {
  return FileRead(handle, std::span<std::uint8_t>(buffer));
}

bool FileWrite(FileHandle handle, std::span<const std::uint8_t> bytes) {
  ClearFailure();
  if (bytes.empty()) {
    RecordFailure("empty buffer");
    return false;
  }
  OpenFile* file = FindOpenFile(handle);
  if (!file) return false;
  if (!file->writable) {
    RecordSystemError(EBADF);
    return false;
  }
  if (file->pending.size() + bytes.size() > kWriteBufferSize && !FlushPending(*file)) return false;
  if (bytes.size() >= kWriteBufferSize) return WriteAllBytes(file->descriptor, bytes);
  if (file->pending.capacity() < kWriteBufferSize) file->pending.reserve(kWriteBufferSize);
  file->pending.insert(file->pending.end(), bytes.begin(), bytes.end());
  return true;
}

bool FileWrite(FileHandle handle, const ByteBuffer& buffer) {
  return FileWrite(handle, std::span<const std::uint8_t>(buffer));
}

bool FileFlush(FileHandle handle) {
  ClearFailure();
  OpenFile* file = FindOpenFile(handle);
  return file && FlushPending(*file);
}

std::int32_t FileLength(FileHandle handle) {
  ClearFailure();
  OpenFile* file = FlushedFile(handle);
  if (!file) return -1;
  off_t position = lseek(file->descriptor, 0, SEEK_CUR);
  off_t end = position < 0 ? -1 : lseek(file->descriptor, 0, SEEK_END);
  bool restored = end >= 0 && lseek(file->descriptor, position, SEEK_SET) == position;
  if (!restored) {
    RecordSystemError(errno);
    return -1;
  }
  if (end > std::numeric_limits<std::int32_t>::max()) {
    RecordFailure("file longer than 2 GiB");
    return -1;
  }
  return std::int32_t(end);
}

void FileClose(FileHandle handle) {
  ClearFailure();
  OpenFile* file = FlushedFile(handle);  // the standard devices 0..4 are never in the table
  if (!file) return;
  if (close(file->descriptor) != 0) RecordSystemError(errno);
  RemoveOpenFile(handle);
}

}  // namespace frame
