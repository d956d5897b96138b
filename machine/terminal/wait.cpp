// ppoll(2) with a microsecond timeout; it returns early with EINTR when a signal arrives.
#include "machine/terminal/wait.h"

#include <poll.h>

#include <algorithm>

namespace machine {

bool WaitReadable(int fd, std::chrono::microseconds limit) {
  limit = std::max(limit, std::chrono::microseconds(0));
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limit);
  timespec timeout{static_cast<time_t>(seconds.count()),
                   static_cast<long>((limit - seconds).count() * 1000)};
  pollfd request{fd, POLLIN, 0};
  return ppoll(&request, 1, &timeout, nullptr) > 0;
}

}  // namespace machine
