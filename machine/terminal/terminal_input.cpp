// Reading: poll(2) with no timeout says whether bytes wait; they are read in pieces no
// larger than the keys the buffer still has room for, until none wait, the buffer is full
// or a look's bytes are read, and the decoder gets each piece with the time it was read.
#include "machine/terminal/terminal_input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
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
  if (keepsKeys()) {
    readAvailable(now, {keptKeys_, droppedMouse_});
    droppedMouse_.clear();
    return;
  }
  handOverKeptKeys(keys);
  readAvailable(now, {keys, mouse});
}

// Waits for the input only while it can be read: not once it has ended, nor while kept keys
// fill the buffer (the bytes would stay readable, and the wait would end at once).
void TerminalInput::idle(std::chrono::microseconds limit) {
  hook_.beforeWait();
  const bool full = keepsKeys() && roomIn({keptKeys_, droppedMouse_}) == 0;
  WaitReadable(ended_ || full ? -1 : fd_, waitLimit(limit));
  nextRead_ = {};
}

void TerminalInput::handOverKeptKeys(std::deque<KeyCode>& keys) {
  keys.insert(keys.end(), keptKeys_.begin(), keptKeys_.end());
  keptKeys_.clear();
}

void TerminalInput::readAvailable(TimePoint now, DecodedInput out) {
  char block[kKeyBufferCapacity];
  std::size_t budget = kBytesPerLook;
  decoder_.decode({}, now, out);  // a held ESC whose wait is over is the ESC key
  while (!ended_ && budget > 0 && roomIn(out) > 0 &&
         WaitReadable(fd_, std::chrono::microseconds(0))) {
    std::size_t count = readOnce(block, std::min(roomIn(out), budget));
    decoder_.decode(std::string_view(block, count), now, out);
    budget -= std::max<std::size_t>(count, 1);
  }
  if (ended_) decoder_.finish(out);
}

// The entries the buffers still have room for; every key and mouse report takes a byte at
// least, so reading no more bytes than this never overfills them.
std::size_t TerminalInput::roomIn(const DecodedInput& out) {
  std::size_t used = std::max(out.keys.size(), out.mouse.size());
  return used < kKeyBufferCapacity ? kKeyBufferCapacity - used : 0;
}

// One read(2) of up to `size` bytes; its end of file, or an error other than an
// interruption, ends the input.
std::size_t TerminalInput::readOnce(char* block, std::size_t size) {
  ssize_t count = read(fd_, block, size);
  if (count > 0) return static_cast<std::size_t>(count);
  if (count == 0 || (errno != EINTR && errno != EAGAIN)) ended_ = true;
  return 0;
}

// A held ESC shortens the wait: it must become a key when its own wait is over.
std::chrono::microseconds TerminalInput::waitLimit(std::chrono::microseconds limit) const {
  if (!decoder_.holding()) return limit;
  auto untilDeadline = std::chrono::ceil<std::chrono::microseconds>(
      decoder_.deadline() - std::chrono::steady_clock::now());
  return std::min(limit, untilDeadline);
}

}  // namespace machine
