// The caller and another thread on processors of their own while a split lasts, and the
// caller's processors given back when it ends.
#include "frame/processor_split.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace frame {
namespace {

cpu_set_t AllowedTo(pthread_t thread) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  EXPECT_EQ(pthread_getaffinity_np(thread, sizeof allowed, &allowed), 0);
  return allowed;
}

// A thread that waits until it goes, for the split to place; the other thread's processors
// while a split from this thread lasts.
class OtherThread {
 public:
  OtherThread() : thread_([finished = done_.get_future()] { finished.wait(); }) {}
  ~OtherThread() {
    done_.set_value();
    thread_.join();
  }
  OtherThread(const OtherThread&) = delete;
  OtherThread& operator=(const OtherThread&) = delete;

  cpu_set_t allowedDuringSplit() {
    ProcessorSplit split;
    split.begin(thread_);
    callerDuringSplit_ = AllowedTo(pthread_self());
    processorDuringSplit_ = sched_getcpu();
    return AllowedTo(thread_.native_handle());
  }
  cpu_set_t callerDuringSplit() const { return callerDuringSplit_; }
  int processorDuringSplit() const { return processorDuringSplit_; }

 private:
  std::promise<void> done_;
  std::thread thread_;
  cpu_set_t callerDuringSplit_{};
  int processorDuringSplit_ = -1;
};

TEST(ProcessorSplit, TheCallerKeepsItsProcessorAndTheOtherTheRestUntilTheSplitEnds) {
  const cpu_set_t before = AllowedTo(pthread_self());
  if (CPU_COUNT(&before) < 2) GTEST_SKIP() << "a split needs two processors";
  OtherThread other;
  const cpu_set_t others = other.allowedDuringSplit();
  cpu_set_t own;
  CPU_ZERO(&own);
  CPU_SET(other.processorDuringSplit(), &own);
  const cpu_set_t caller = other.callerDuringSplit();
  EXPECT_TRUE(CPU_EQUAL(&caller, &own));
  cpu_set_t rest = before;
  CPU_CLR(other.processorDuringSplit(), &rest);
  EXPECT_TRUE(CPU_EQUAL(&others, &rest));
  const cpu_set_t after = AllowedTo(pthread_self());
  EXPECT_TRUE(CPU_EQUAL(&after, &before));
}

// With one processor allowed, neither thread is moved.
TEST(ProcessorSplit, OneProcessorAllowedChangesNothing) {
  const cpu_set_t before = AllowedTo(pthread_self());
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof one, &one), 0);
  {
    OtherThread other;
    const cpu_set_t others = other.allowedDuringSplit();
    EXPECT_TRUE(CPU_EQUAL(&others, &one));
    const cpu_set_t caller = other.callerDuringSplit();
    EXPECT_TRUE(CPU_EQUAL(&caller, &one));
  }
  pthread_setaffinity_np(pthread_self(), sizeof before, &before);
}

}  // namespace
}  // namespace frame
