// The keyboard and mouse of the terminal, or a script on standard input: raw bytes read from
// a file descriptor and decoded into BIOS key codes and mouse events.
//
// `collect` is what every poll of the keyboard ends in, so it must be cheap: it reads the
// descriptor at most once per kReadInterval and otherwise returns after one look at the
// clock. `idle` waits in poll(2) for input, for the end of a held ESC's wait, or for the
// limit, and makes the next `collect` read at once. Bytes are read only when poll(2) says
// they are there, so the descriptor is never switched to non-blocking mode (it is shared
// with the shell). The end of the input (read gives 0) ends the reading; whatever is held
// is then decoded at once.
#pragma once

#include <chrono>

#include "machine/input.h"
#include "machine/terminal/key_decoder.h"
#include "machine/terminal/poll_hook.h"

namespace machine {

class TerminalInput : public InputSource {
 public:
  static constexpr std::chrono::milliseconds kReadInterval{1};

  TerminalInput(int fd, KeyDecoder decoder, PollHook& hook, bool mousePresent);

  void collect(std::deque<KeyCode>& keys, std::deque<MouseEvent>& mouse) override;
  void idle(std::chrono::microseconds limit) override;
  bool exhausted() const override { return ended_ && !decoder_.holding(); }
  bool mousePresent() const override { return mousePresent_; }

 private:
  using TimePoint = KeyDecoder::TimePoint;
  void readAvailable(TimePoint now, DecodedInput out);
  void readOnce(std::string& bytes);
  std::chrono::microseconds waitLimit(std::chrono::microseconds limit) const;

  int fd_;
  KeyDecoder decoder_;
  PollHook& hook_;
  bool mousePresent_;
  bool ended_ = false;
  TimePoint nextRead_{};
};

}  // namespace machine
