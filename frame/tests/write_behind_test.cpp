// Buffers written behind the caller, into a pipe that the test drains: in the order handed
// over, with one buffer waiting behind the one being written before a hand-over waits.
#include "frame/write_behind.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

namespace frame {
namespace {

using namespace std::chrono_literals;

UnzeroedBytes Filled(std::size_t count, std::uint8_t value) { return UnzeroedBytes(count, value); }

// Reads the pipe until its writing end is closed.
std::string Drain(int descriptor) {
  std::string read;
  char piece[65536];
  for (ssize_t got; (got = ::read(descriptor, piece, sizeof piece)) > 0;) read.append(piece, got);
  return read;
}

TEST(WriteBehind, OneBufferWaitsBehindTheOneBeingWrittenAndTheNextHandOverWaits) {
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  std::future<std::string> drained;
  {
    WriteBehind behind(pipe[1]);
    // More than the pipe holds: the writer is held up until the test reads.
    UnzeroedBytes first = Filled(std::size_t{1} << 20, 'a');
    EXPECT_EQ(behind.handOver(first), 0);
    auto second = std::async(std::launch::async, [&] {
      UnzeroedBytes bytes = Filled(10, 'b');
      return behind.handOver(bytes);
    });
    EXPECT_EQ(second.wait_for(10s), std::future_status::ready) << "waited for the first";
    auto third = std::async(std::launch::async, [&] {
      UnzeroedBytes bytes = Filled(10, 'c');
      return behind.handOver(bytes);
    });
    EXPECT_EQ(third.wait_for(50ms), std::future_status::timeout) << "a third did not wait";
    drained = std::async(std::launch::async, [&] { return Drain(pipe[0]); });
    EXPECT_EQ(second.get(), 0);
    EXPECT_EQ(third.get(), 0);
    EXPECT_EQ(behind.settle(), 0);
  }
  close(pipe[1]);
  EXPECT_EQ(drained.get(),
            std::string(std::size_t{1} << 20, 'a') + std::string(10, 'b') + std::string(10, 'c'));
  close(pipe[0]);
}

}  // namespace
}  // namespace frame
