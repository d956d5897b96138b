/*
 * begin pins the caller to the processor it is running on and moves the other thread to the rest
 * of the caller's allowed set; end gives the caller back its saved set only when the caller's own
 * pinning succeeded.
 */
#include "frame/processor_split.h"

namespace frame {

void ProcessorSplit::begin(std::thread& other) {
  const int processor = sched_getcpu();
  caller_ = pthread_self();
  if (processor < 0 ||
      pthread_getaffinity_np(caller_, sizeof callerAllowed_, &callerAllowed_) != 0) {
    return;
  }
  if (CPU_COUNT(&callerAllowed_) < 2 || !CPU_ISSET(processor, &callerAllowed_)) return;
  cpu_set_t others = callerAllowed_;
  CPU_CLR(processor, &others);
  if (pthread_setaffinity_np(other.native_handle(), sizeof others, &others) != 0) return;
  cpu_set_t own;
  CPU_ZERO(&own);
  CPU_SET(processor, &own);
  // Any earlier return leaves split_ false, so end does nothing.
  split_ = pthread_setaffinity_np(caller_, sizeof own, &own) == 0;
}

void ProcessorSplit::end() noexcept {
  if (!split_) return;
  pthread_setaffinity_np(caller_, sizeof callerAllowed_, &callerAllowed_);
  split_ = false;
}

}  // namespace frame
