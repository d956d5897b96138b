// The writer thread is started at the first full buffer, so that a short target never needs
// one.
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
  if (failed_ != 0) return keepFirstFailure(0);
  if (pending_.capacity() < kWriteBufferSize) pending_.reserve(kWriteBufferSize);
  while (!bytes.empty()) {
    std::size_t room = kWriteBufferSize - pending_.size();
    std::size_t piece = std::min(room, bytes.size());
    pending_.insert(pending_.end(), bytes.begin(), bytes.begin() + std::ptrdiff_t(piece));
    bytes = bytes.subspan(piece);
    if (pending_.size() == kWriteBufferSize && !handOver()) return false;
  }
  return true;
}

bool WriteBuffer::flush() {
  if (behind_) keepFirstFailure(behind_->settle());
  if (failed_ == 0) keepFirstFailure(WriteHere(descriptor_, pending_));
  pending_.clear();
  return keepFirstFailure(0);
}

void WriteBuffer::abandon() noexcept {
  behind_.reset();
  pending_.clear();
}

// A full buffer goes to the writer thread, or is written here.
bool WriteBuffer::handOver() {
  if (fault_gate::watched || !startWritingBehind()) return flush();
  return keepFirstFailure(behind_->handOver(pending_));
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
