// Two threads that work side by side kept on processors of their own: the caller on the
// processor it runs on, the other thread on the rest of those the caller may use. Left to
// itself, the scheduler runs a thread that is woken on the processor of the thread that woke
// it, so a writer woken with each buffer, and a caller woken when the writer is done, would
// often share one processor while the other stays idle. Where fewer than two processors are
// allowed nothing changes. When the split ends, the caller may use again every processor it
// could before.
#pragma once

#include <pthread.h>
#include <sched.h>

#include <thread>

namespace frame {

class ProcessorSplit {
 public:
  ProcessorSplit() = default;
  ~ProcessorSplit() { end(); }
  ProcessorSplit(const ProcessorSplit&) = delete;
  ProcessorSplit& operator=(const ProcessorSplit&) = delete;

  // Called on the caller's thread, once `other` runs.
  void begin(std::thread& other);
  // Gives the caller back the processors it was allowed; nothing when no split was made.
  void end() noexcept;

 private:
  pthread_t caller_{};
  cpu_set_t callerAllowed_{};
  bool split_ = false;
};

}  // namespace frame
