// The keyboard and mouse of the terminal, or a script on standard input: raw bytes read from
// a file descriptor and decoded into BIOS key codes and mouse events.
//
// `collect` is what every poll of the keyboard ends in, so it must be cheap: it reads the
// descriptor at most once per kReadInterval (unless told to look again) and otherwise
// returns after one look at the clock. It reads only as many bytes as the keyboard buffer
// has room for keys (a key takes at least one byte) and at most kBytesPerLook, so input
// that never ends (a script from /dev/zero) is taken in bounded pieces as keys are wanted
// and the rest stays unread. `idle` waits in poll(2) for input, for the end of a held ESC's
// wait, or for the limit, and makes the next `collect` read at once. Bytes are read only
// when poll(2) says they are there, so the descriptor is never switched to non-blocking
// mode (it is shared with the shell). The end of the input (read gives 0) ends the reading;
// whatever is held is then decoded at once.
//
// While the hook says that keys must wait (the screen shows the size it needs instead of the
// form the keys are meant for), decoded keys are kept back, at most kKeyBufferCapacity of
// them (the rest stays unread), and mouse reports are dropped; the kept keys come first once
// the keys may go on.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>

#include "machine/input.h"
#include "machine/terminal/key_decoder.h"
#include "machine/terminal/poll_hook.h"

namespace machine {

class TerminalInput : public InputSource {
 public:
  static constexpr std::chrono::milliseconds kReadInterval{1};
  static constexpr std::size_t kBytesPerLook = 4096;

  TerminalInput(int fd, KeyDecoder decoder, PollHook& hook, bool mousePresent);

  void collect(std::deque<KeyCode>& keys, std::deque<MouseEvent>& mouse) override;
  void lookAgain() override { nextRead_ = {}; }
  void idle(std::chrono::microseconds limit) override;
  bool holding() const override { return decoder_.holding(); }
  bool exhausted() const override { return ended_ && !decoder_.holding() && keptKeys_.empty(); }
  bool mousePresent() const override { return mousePresent_; }
  // The cursor shape the terminal reported, if it did.
  std::optional<int> reportedCursorShape() const { return decoder_.reportedCursorShape(); }

 private:
  using TimePoint = KeyDecoder::TimePoint;
  void readAvailable(TimePoint now, DecodedInput out);
  static std::size_t roomIn(const DecodedInput& out);
  std::size_t readOnce(char* block, std::size_t size);
  std::chrono::microseconds waitLimit(std::chrono::microseconds limit) const;
  bool keepsKeys() const { return hook_.keysWait(); }
  void handOverKeptKeys(std::deque<KeyCode>& keys);

  int fd_;
  KeyDecoder decoder_;
  PollHook& hook_;
  bool mousePresent_;
  bool ended_ = false;
  TimePoint nextRead_{};
  std::deque<KeyCode> keptKeys_;
  std::deque<MouseEvent> droppedMouse_;
};

}  // namespace machine
