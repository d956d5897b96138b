// A file's full write buffers written on a thread of their own while the caller fills the
// next one, so that a run's computing and its writing overlap on two processors. One buffer
// is written at a time, in the order handed over, and one more may wait behind it, so that a
// write that takes longer than usual does not hold the caller up at once. A failed write is
// reported by a later hand-over or the settle, as its error number (the caller records it:
// the layer's reason is the calling thread's). The thread takes no signal: they stay the
// calling thread's. It and the caller keep to processors of their own while it runs, where
// there are two (processor_split.h).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "frame/processor_split.h"
#include "frame/unzeroed_bytes.h"

namespace frame {

// Writes every byte, retrying partial and interrupted writes: 0, or the error number of the
// failure (ENOSPC for a write that took nothing).
int WriteEveryByte(int descriptor, std::span<const std::uint8_t> bytes) noexcept;

class WriteBehind {
 public:
  // Starts the thread; std::system_error when none can be had.
  explicit WriteBehind(int descriptor);
  // Waits for the last buffer handed over to be written.
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Waits while two buffers wait to be written, then takes the bytes to write next, leaving
  // `bytes` an empty buffer: one written before, with its room, where there is one. Gives
  // the error number of a write that failed since the last call, 0 when none did.
  int handOver(UnzeroedBytes& bytes);
  // Waits until every byte handed over is written; the error number as handOver gives it.
  int settle();

 private:
  void run();

  int descriptor_;
  std::mutex mutex_;
  std::condition_variable changed_;
  static constexpr std::size_t kWaiting = 2;  // the buffer being written and the next
  std::deque<UnzeroedBytes> queued_;          // handed over, the first being written
  std::vector<UnzeroedBytes> written_;        // emptied, for the caller to fill again
  bool stopping_ = false;
  int error_ = 0;
  std::thread thread_;
  ProcessorSplit split_;  // ended once the destructor has joined the thread
};

}  // namespace frame
