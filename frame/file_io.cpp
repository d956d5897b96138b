// Reading (also at a given position), writing, cutting, length and close on open handles.
// Writes collect in the handle's buffer (see handle_table.h); everything that reads, cuts,
// moves the position or closes flushes first.
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

#include "frame/failure_reason.h"
#include "frame/fault_injection.h"
#include "frame/file_layer.h"
#include "frame/handle_table.h"

namespace frame {
namespace {

// The file behind the handle with its waiting writes sent; nullptr (with the reason
// recorded) when the handle is bad or the writes were lost, which is then the failure.
OpenFile* FlushedFile(FileHandle handle) {
  OpenFile* file = FindOpenFile(handle);
  return file && file->buffer.flush() ? file : nullptr;
}

// Reads into the span until it is full or the file ends, `readSome(descriptor, destination,
// count, delivered)` taking each piece: the bytes delivered, or -1 for an empty span and on
// an error before any byte arrived. Waiting writes are flushed first; a short read is recorded.
template <class ReadSome>
std::int32_t ReadFully(FileHandle handle, std::span<std::uint8_t> bytes, ReadSome readSome) {
  ClearFailure();
  if (bytes.empty()) {
    RecordFailure("empty buffer");
    return -1;
  }
  OpenFile* file = FlushedFile(handle);
  if (!file) return -1;
  std::size_t delivered = 0;
  while (delivered < bytes.size()) {
    ssize_t got =
        readSome(file->descriptor, bytes.data() + delivered, bytes.size() - delivered, delivered);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RecordSystemError(errno);
    if (got < 0 && delivered == 0) return -1;
    if (got <= 0) break;
    delivered += std::size_t(got);
  }
  if (delivered < bytes.size()) RecordFailure("short read");
  return std::int32_t(delivered);
}

// The file behind a handle open for writing; nullptr (with the reason recorded) otherwise.
OpenFile* WritableFile(FileHandle handle) {
  OpenFile* file = FindOpenFile(handle);
  if (file && !file->writable) {
    RecordSystemError(EBADF);
    return nullptr;
  }
  return file;
}

}  // namespace

std::int32_t FileRead(FileHandle handle, std::span<std::uint8_t> bytes) {
  return ReadFully(handle, bytes,
                   [](int descriptor, std::uint8_t* to, std::size_t count, std::size_t) {
                     return GatedCall(read, descriptor, to, count);
                   });
}

std::int32_t FileRead(FileHandle handle, ByteBuffer& buffer) {
  return FileRead(handle, std::span<std::uint8_t>(buffer));
}

std::int32_t FileReadAt(FileHandle handle, std::int64_t position, std::span<std::uint8_t> bytes) {
  return ReadFully(
      handle, bytes,
      [position](int descriptor, std::uint8_t* to, std::size_t count, std::size_t done) {
        return GatedCall(pread, descriptor, to, count, off_t(position + std::int64_t(done)));
      });
}

bool FileWrite(FileHandle handle, std::span<const std::uint8_t> bytes) {
  ClearFailure();
  if (bytes.empty()) {
    RecordFailure("empty buffer");
    return false;
  }
  OpenFile* file = WritableFile(handle);
  return file && file->buffer.append(bytes);
}

std::span<std::uint8_t> FileWriteRoom(FileHandle handle, std::size_t count) {
  ClearFailure();
  OpenFile* file = WritableFile(handle);
  return file ? file->buffer.room(count) : std::span<std::uint8_t>();
}

std::size_t FileWriteRoomLeft(FileHandle handle) {
  ClearFailure();
  OpenFile* file = WritableFile(handle);
  return file ? file->buffer.roomLeft() : 0;
}

bool FileKeepRoom(FileHandle handle, std::size_t used) {
  ClearFailure();
  OpenFile* file = WritableFile(handle);
  return file && file->buffer.keepRoom(used);
}

void FileDropRoom(FileHandle handle) {
  ClearFailure();
  if (OpenFile* file = WritableFile(handle)) file->buffer.dropRoom();
}

void FileExpectLength(FileHandle handle, std::int64_t bytes) {
  ClearFailure();
  if (OpenFile* file = WritableFile(handle)) file->buffer.expectLength(bytes);
}

bool FileWrite(FileHandle handle, const ByteBuffer& buffer) {
  return FileWrite(handle, std::span<const std::uint8_t>(buffer));
}

bool FileFlush(FileHandle handle) {
  ClearFailure();
  OpenFile* file = FindOpenFile(handle);
  return file && file->buffer.flush();
}

std::int64_t FileLength(FileHandle handle) {
  ClearFailure();
  OpenFile* file = FlushedFile(handle);
  if (!file) return -1;
  off_t position = GatedCall(lseek, file->descriptor, off_t(0), SEEK_CUR);
  off_t end = position < 0 ? -1 : GatedCall(lseek, file->descriptor, off_t(0), SEEK_END);
  bool restored = end >= 0 && GatedCall(lseek, file->descriptor, position, SEEK_SET) == position;
  if (!restored) {
    RecordSystemError(errno);
    return -1;
  }
  return std::int64_t(end);
}

bool FileTruncate(FileHandle handle, std::int64_t length) {
  ClearFailure();
  OpenFile* file = FindOpenFile(handle);
  if (!file || !file->buffer.flush()) return false;
  if (GatedCall(ftruncate, file->descriptor, off_t(length)) != 0 ||
      GatedCall(lseek, file->descriptor, off_t(length), SEEK_SET) != off_t(length)) {
    RecordSystemError(errno);
    return false;
  }
  return true;
}

// The handle is closed even when its waiting writes are lost; that loss is the reason.
void FileClose(FileHandle handle) {
  ClearFailure();
  OpenFile* file = FindOpenFile(handle);  // the standard devices 0..4 are never in the table
  if (!file) return;
  bool flushed = file->buffer.flush();
  if (GatedClose(file->descriptor) != 0 && flushed) RecordSystemError(errno);
  RemoveOpenFile(handle);
}

void FileAbandon(FileHandle handle) noexcept {
  if (!HandleInUse(handle)) return;
  OpenFile* file = FindOpenFile(handle);
  file->buffer.abandon();
  close(file->descriptor);
  RemoveOpenFile(handle);
}

}  // namespace frame
