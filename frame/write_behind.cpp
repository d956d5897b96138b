// The thread sleeps on the condition until a buffer is queued, writes it with the lock
// released, and wakes whoever waits for it to be done.
#include "frame/write_behind.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "machine/held_signals.h"

namespace frame {

int WriteEveryByte(int descriptor, std::span<const std::uint8_t> bytes) noexcept {
  while (!bytes.empty()) {
    ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return ENOSPC;
    bytes = bytes.subspan(std::size_t(written));
  }
  return 0;
}

WriteBehind::WriteBehind(int descriptor) : descriptor_(descriptor) {
  machine::SignalsHeld held;  // the new thread starts with every signal held back, for good
  thread_ = std::thread([this] { run(); });
  split_.begin(thread_);
}

WriteBehind::~WriteBehind() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

int WriteBehind::handOver(UnzeroedBytes& bytes) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queued_.size() < kWaiting; });
  queued_.push_back(std::exchange(bytes, UnzeroedBytes()));
  if (!written_.empty()) {
    bytes = std::move(written_.back());
    written_.pop_back();
  }
  changed_.notify_all();
  return std::exchange(error_, 0);
}

int WriteBehind::settle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queued_.empty(); });
  return std::exchange(error_, 0);
}

// The buffer being written stays first in the queue, so that the caller counts it as waiting;
// the queue's other end is the caller's, and growing it leaves the first in place.
void WriteBehind::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !queued_.empty() || stopping_; });
    if (queued_.empty()) return;
    UnzeroedBytes& writing = queued_.front();
    lock.unlock();
    const int error = WriteEveryByte(descriptor_, writing);
    lock.lock();
    if (error_ == 0) error_ = error;
    writing.clear();
    written_.push_back(std::move(writing));
    queued_.pop_front();
    changed_.notify_all();
  }
}

}  // namespace frame
