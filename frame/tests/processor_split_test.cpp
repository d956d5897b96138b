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

TEST(ProcessorSplit, TheCallerKeepsItsProcessorAndTheOtherTheRestUntilTheSplitEnds) {
  const cpu_set_t before = AllowedTo(pthread_self());
  if (CPU_COUNT(&before) < 2) GTEST_SKIP() << "a split needs two processors";
  std::promise<void> done;
  std::thread other([finished = done.get_future()] { finished.wait(); });
  {
    ProcessorSplit split;
    split.begin(other);
    const cpu_set_t caller = AllowedTo(pthread_self());
    ASSERT_EQ(CPU_COUNT(&caller), 1);
    const int processor = sched_getcpu();
    EXPECT_TRUE(CPU_ISSET(processor, &caller));
    cpu_set_t rest = before;
    CPU_CLR(processor, &rest);
    const cpu_set_t others = AllowedTo(other.native_handle());
    EXPECT_TRUE(CPU_EQUAL(&others, &rest));
  }
  const cpu_set_t after = AllowedTo(pthread_self());
  EXPECT_TRUE(CPU_EQUAL(&after, &before));
  done.set_value();
  other.join();
}

// With one processor allowed, neither thread is moved.
TEST(ProcessorSplit, OneProcessorAllowedChangesNothing) {
  const cpu_set_t before = AllowedTo(pthread_self());
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof one, &one), 0);
  std::promise<void> done;
  std::thread other([finished = done.get_future()] { finished.wait(); });
  {
    ProcessorSplit split;
    split.begin(other);
    const cpu_set_t others = AllowedTo(other.native_handle());
    EXPECT_TRUE(CPU_EQUAL(&others, &one));
  }
  const cpu_set_t caller = AllowedTo(pthread_self());
  EXPECT_TRUE(CPU_EQUAL(&caller, &one));
  done.set_value();
  other.join();
  pthread_setaffinity_np(pthread_self(), sizeof before, &before);
}

}  // namespace
}  // namespace frame
