// Reading: poll(2) with no timeout says whether bytes wait; they are read in blocks until
// none wait, and the decoder gets them with the time they were read.
#include "machine/terminal/terminal_input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "machine/terminal/wait.h"

namespace machine {

TerminalInput::TerminalInput(int fd, KeyDecoder decoder, PollHook& hook, bool mousePresent)
    : fd_(fd), decoder_(std::move(decoder)), hook_(hook), mousePresent_(mousePresent) {}

void TerminalInput::collect(std::deque<KeyCode>& keys, std::deque<MouseEvent>& mouse) {
  TimePoint now = std::chrono::steady_clock::now();
  if (now < nextRead_) return;
  nextRead_ = now + kReadInterval;
  hook_.onPoll();
  readAvailable(now, {keys, mouse});
}

void TerminalInput::idle(std::chrono::microseconds limit) {
  hook_.beforeWait();
  waitReadable(ended_ ? -1 : fd_, waitLimit(limit));
  nextRead_ = {};
}

void TerminalInput::readAvailable(TimePoint now, DecodedInput out) {
  std::string bytes;
  while (!ended_ && waitReadable(fd_, std::chrono::microseconds(0))) readOnce(bytes);
  decoder_.decode(bytes, now, out);
  if (ended_) decoder_.finish(out);
}

// One read(2); its end of file, or an error other than an interruption, ends the input.
void TerminalInput::readOnce(std::string& bytes) {
  char block[4096];
  ssize_t count = read(fd_, block, sizeof block);
  if (count > 0) {
    bytes.append(block, static_cast<std::size_t>(count));
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
    ended_ = true;
  }
}

// A held ESC shortens the wait: it must become a key when its own wait is over.
std::chrono::microseconds TerminalInput::waitLimit(std::chrono::microseconds limit) const {
  if (!decoder_.holding()) return limit;
  auto untilDeadline = std::chrono::ceil<std::chrono::microseconds>(
      decoder_.deadline() - std::chrono::steady_clock::now());
  return std::min(limit, untilDeadline);
}

}  // namespace machine
