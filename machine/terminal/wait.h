// Waiting on a file descriptor or on time alone, in a way that a signal cuts short.
#pragma once

#include <chrono>

namespace machine {

// Waits up to `limit` until `fd` has bytes to read (a negative fd only sleeps). False when
// the limit passed or a signal arrived first.
bool WaitReadable(int fd, std::chrono::microseconds limit);

}  // namespace machine
