// The writer thread is started at the first full buffer past the bytes written here first,
// so that a short target never needs one. A room not kept is dropped by whatever is called
// next, so that no byte the caller did not keep is ever sent.
#include "frame/write_buffer.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "frame/failure_reason.h"
#include "frame/fault_injection.h"

namespace frame {
namespace {

// Writes on the caller's thread, through the test seam: 0 or the error number.
int WriteHere(int descriptor, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return 0;
  return FileCallFails() ? errno : WriteEveryByte(descriptor, bytes);
}

}  // namespace

bool WriteBuffer::append(std::span<const std::uint8_t> bytes) {
  dropRoom();
  if (failed_ != 0) return keepFirstFailure(0);
  while (!bytes.empty()) {
    const std::size_t piece = std::min(kWriteBufferSize - pending_.size(), bytes.size());
    std::copy_n(bytes.begin(), piece, grow(piece).begin());
    bytes = bytes.subspan(piece);
    if (pending_.size() == kWriteBufferSize && !handOver()) return false;
  }
  return true;
}

std::span<std::uint8_t> WriteBuffer::room(std::size_t count) {
  dropRoom();
  if (count > roomLeft()) return {};
  roomGiven_ = count;
  return grow(count);
}

std::size_t WriteBuffer::roomLeft() const {
  return failed_ != 0 ? 0 : kWriteBufferSize - pending_.size();
}

// The kept bytes may fill the buffer, which then goes as append would send it.
bool WriteBuffer::keepRoom(std::size_t used) {
  roomGiven_ -= std::min(used, roomGiven_);  // what is left of the room is dropped
  dropRoom();
  return pending_.size() < kWriteBufferSize || handOver();
}

void WriteBuffer::dropRoom() {
  pending_.resize(pending_.size() - roomGiven_);
  roomGiven_ = 0;
}

bool WriteBuffer::flush() {
  dropRoom();
  if (behind_) keepFirstFailure(behind_->settle());
  if (failed_ == 0) keepFirstFailure(WriteHere(descriptor_, pending_));
  pending_.clear();
  return keepFirstFailure(0);
}

void WriteBuffer::abandon() noexcept {
  behind_.reset();
  pending_.clear();
  roomGiven_ = 0;
}

void WriteBuffer::expectLength(std::int64_t bytes) {
  if (bytes > std::int64_t{kWrittenHereFirst}) hereFirst_ = 0;
}

// The buffer's next `count` bytes, as they happen to be: they are filled by the caller in
// one block (inserting through the buffer's allocator would copy byte by byte).
std::span<std::uint8_t> WriteBuffer::grow(std::size_t count) {
  pending_.reserve(kWriteBufferSize);
  const std::size_t start = pending_.size();
  pending_.resize(start + count);
  return std::span(pending_).subspan(start);
}

// A full buffer goes to the writer thread, or is written here.
bool WriteBuffer::handOver() {
  if (!writesBehind()) {
    writtenHere_ += pending_.size();
    return flush();
  }
  return keepFirstFailure(behind_->handOver(pending_));
}

// Never while a test watches the file operations, which are then counted the same way every
// time; from the first full buffer past the bytes written here first on, while a thread can
// be had.
bool WriteBuffer::writesBehind() {
  if (fault_gate::watched || writtenHere_ < hereFirst_) return false;
  return startWritingBehind();
}

// After a lost write the file has a gap: every later write fails with that first reason.
bool WriteBuffer::keepFirstFailure(int error) {
  if (failed_ == 0) failed_ = error;
  if (failed_ != 0) RecordSystemError(failed_);
  return failed_ == 0;
}

bool WriteBuffer::startWritingBehind() {
  if (!behindTried_) {
    behindTried_ = true;
    try {
      behind_ = std::make_unique<WriteBehind>(descriptor_);
    } catch (const std::system_error&) {
      // No thread to be had: the writes stay on this thread.
    }
  }
  return behind_ != nullptr;
}

}  // namespace frame
