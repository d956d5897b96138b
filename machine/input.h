// The keyboard buffer and the mouse, fed by a backend's input source.
//
// Polling must be cheap enough to run after every sample of a run, so the buffer asks its
// source for new input only every `pollStride` polls that find it empty; `idle` and
// `takeKey` with an empty buffer always ask. Loops with nothing else to do call `idle`,
// which lets a real backend sleep until input arrives instead of spinning.
//
// Like the PC's, the buffer holds at most kKeyBufferCapacity keys (and as many mouse
// events): a source hands over no more than there is room for and keeps the rest unread,
// and whatever would still overflow is dropped, as a full BIOS buffer dropped keys. An ESC
// that may begin a key sequence is waited out whenever the source is asked (the wait is
// short, kEscapeWait on a terminal), so a check that finds it finds the ESC key, however
// soon the polling loop ends.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <stdexcept>

#include "machine/keys.h"

namespace machine {

// A mouse report in 0-based screen cells with the state of the left button.
struct MouseEvent {
  int column = 0;
  int row = 0;
  bool leftDown = false;
  bool operator==(const MouseEvent&) const = default;
};

// Raised when a scripted input has ended while the program waits for a key: nothing can
// ever arrive, so the tool must end instead of waiting for ever.
class InputExhausted : public std::runtime_error {
 public:
  InputExhausted() : std::runtime_error("the input ended while a key was awaited") {}
};

// Raised by a poll or a wait once the user has asked the program to stop at once
// (Ctrl+C, a termination or hang-up signal), so that the tool ends cleanly.
class Interrupted : public std::runtime_error {
 public:
  explicit Interrupted(int signalNumber)
      : std::runtime_error("interrupted by a signal"), signalNumber_(signalNumber) {}
  int signalNumber() const { return signalNumber_; }

 private:
  int signalNumber_;
};

// The keys, and the mouse events, the keyboard buffer holds at most.
inline constexpr std::size_t kKeyBufferCapacity = 15;

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends what has arrived since the last call while the buffers hold fewer than
  // kKeyBufferCapacity entries; never blocks. It may skip looking when it looked a moment
  // ago.
  virtual void collect(std::deque<KeyCode>& keys, std::deque<MouseEvent>& mouse) = 0;
  // Makes the next `collect` look at the input even if it looked a moment ago.
  virtual void lookAgain() = 0;
  // Waits until input may have arrived, a held ESC's wait is over, or `limit` has passed,
  // whichever is first.
  virtual void idle(std::chrono::microseconds limit) = 0;
  // True while input has arrived that cannot be decoded yet: an ESC that may begin a key
  // sequence, which is the ESC key if nothing follows it within a short wait.
  virtual bool holding() const = 0;
  // True once no input can ever arrive again (a scripted input has ended).
  virtual bool exhausted() const = 0;
  virtual bool mousePresent() const = 0;
};

class Keyboard {
 public:
  explicit Keyboard(InputSource& source, unsigned pollStride = 1)
      : source_(source), pollStride_(pollStride ? pollStride : 1), countdown_(1) {}

  // Whether a key waits in the buffer; the key stays there. The countdown is kept at 1
  // while keys wait, so the common case is one decrement and one branch.
  bool keyWaiting() {
    if (--countdown_ != 0) return false;
    if (keys_.empty()) {
      refill();
      return !keys_.empty();
    }
    countdown_ = 1;
    return true;
  }

  // Makes the next keyWaiting() look at the input afresh, as a loop that is about to poll
  // needs: a key typed ahead is then found at its first poll.
  void lookAtNextPoll() {
    source_.lookAgain();
    countdown_ = 1;
  }

  // Makes the next keyWaiting() ask the source, which looks at the input no more often than
  // its own interval allows: for loops whose polls can lie far apart in time.
  void askAtNextPoll() { countdown_ = 1; }

  // How many of the following keyWaiting() calls will certainly find no key without
  // asking the source; a caller that polls in a tight loop may skip that many.
  unsigned quietPolls() const { return keys_.empty() ? countdown_ - 1 : 0; }
  // Counts `polls` calls of keyWaiting() that found nothing (at most quietPolls()).
  void skipQuietPolls(unsigned polls) { countdown_ -= polls; }

  // Takes the next key without waiting for one.
  std::optional<KeyCode> takeKey() {
    if (keys_.empty()) refill();
    if (keys_.empty()) return std::nullopt;
    KeyCode key = keys_.front();
    keys_.pop_front();
    return key;
  }

  bool mousePresent() const { return source_.mousePresent(); }

  std::optional<MouseEvent> takeMouseEvent() {
    if (mouse_.empty()) refill();
    if (mouse_.empty()) return std::nullopt;
    MouseEvent event = mouse_.front();
    mouse_.pop_front();
    return event;
  }

  // Sleeps until input may have arrived or `limit` has passed, then collects it.
  void idle(std::chrono::microseconds limit) {
    if (keys_.empty() && mouse_.empty()) source_.idle(limit);
    refill();
  }

  // For loops that wait for a key: sleeps up to `limit` like `idle`, but throws
  // InputExhausted when the buffer is empty and no key can ever arrive.
  void idleForKey(std::chrono::microseconds limit) {
    if (keys_.empty() && source_.exhausted()) {
      refill();
      if (keys_.empty()) throw InputExhausted();
    }
    idle(limit);
  }

 private:
  // The wait for a held ESC is the source's own; this only bounds each idle of it.
  static constexpr std::chrono::seconds kHeldInputWait{1};

  void refill() {
    countdown_ = 1;  // a source that raises (a stop signal) leaves the next poll asking again
    source_.collect(keys_, mouse_);
    while (source_.holding()) {
      source_.idle(kHeldInputWait);
      source_.collect(keys_, mouse_);
    }
    dropOverflow(keys_);
    dropOverflow(mouse_);
    countdown_ = keys_.empty() ? pollStride_ : 1;
  }

  template <class Entry>
  static void dropOverflow(std::deque<Entry>& entries) {
    if (entries.size() > kKeyBufferCapacity) entries.resize(kKeyBufferCapacity);
  }

  InputSource& source_;
  unsigned pollStride_;
  unsigned countdown_;
  std::deque<KeyCode> keys_;
  std::deque<MouseEvent> mouse_;
};

}  // namespace machine
