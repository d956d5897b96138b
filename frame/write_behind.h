// A file's full write buffers written on a thread of their own while the caller fills the
// next one, so that a run's computing and its writing overlap on two processors. One buffer
// is written at a time, in the order handed over; a failed write is reported by the next
// hand-over or settle, as its error number (the caller records it: the layer's reason is
// the calling thread's). The thread takes no signal: they stay the calling thread's. It and
// the caller keep to processors of their own while it runs, where there are two
// (processor_split.h).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>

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

  // Waits until the buffer handed over before is written, then takes the bytes to write next,
  // leaving `bytes` an empty buffer of the same room. Gives the error number of a write that
  // failed since the last call, 0 when none did.
  int handOver(UnzeroedBytes& bytes);
  // Waits until every byte handed over is written; the error number as handOver gives it.
  int settle();

 private:
  void run();

  int descriptor_;
  std::mutex mutex_;
  std::condition_variable changed_;
  UnzeroedBytes queued_;  // handed over, written while busy_
  bool busy_ = false;
  bool stopping_ = false;
  int error_ = 0;
  std::thread thread_;
  ProcessorSplit split_;  // ended once the destructor has joined the thread
};

}  // namespace frame
