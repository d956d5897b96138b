// The memory backend: a whole machine in memory for tests. The screen is cells to read,
// the keys come from a script (each at a chosen poll), the clock jumps to the next tick
// whenever something waits for it, so waits take no real time, and the speaker records
// the notes it sounded as (divisor, ticks). The machine's clock skips the waits nobody
// would perceive, as the terminal's does, once a test says nobody sees or hears it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/unperceived_clock.h"

namespace machine {

// A stop signal due at a chosen moment: the keyboard collections and the clock's ticks are
// counted together, and the one numbered `occasion` (from 1) raises Interrupted, once, as a
// terminal raises a signal that arrived at its next poll or wait.
class SignalSchedule {
 public:
  void raiseAt(std::uint64_t occasion, int signalNumber) {
    occasion_ = occasion;
    signalNumber_ = signalNumber;
  }
  // Counts one collection or tick; raises the signal when it is the scheduled one.
  void pass() {
    if (++passed_ == occasion_) throw Interrupted(signalNumber_);
  }
  std::uint64_t passed() const { return passed_; }

 private:
  std::uint64_t occasion_ = 0;
  int signalNumber_ = 0;
  std::uint64_t passed_ = 0;
};

class ScriptedInput : public InputSource {
 public:
  explicit ScriptedInput(SignalSchedule* signals = nullptr) : signals_(signals) {}
  // Delivers the key at the first collection on or after poll number `atPoll`
  // (collections count from 1; 0 means at once). Keys keep their scripted order.
  void addKey(KeyCode key, unsigned atPoll = 0);
  void addKeys(const std::vector<KeyCode>& keys);
  // Adds every character of the text as a plain key.
  void addText(const std::string& text);
  // An ESC that the source holds from collection `atPoll` on, as a terminal holds an ESC
  // byte that may begin a key sequence, and delivers only after it was given time (idle).
  void addHeldEscape(unsigned atPoll);
  void addMouse(MouseEvent event, unsigned atPoll = 0);
  void setMousePresent(bool present) { mousePresent_ = present; }
  // Called at every collection, before keys are delivered: lets a test look at the
  // screen at the moments the program polls the keyboard.
  std::function<void()> onPoll;

  // Delivers what is due while the buffers have room; the rest waits in the script.
  void collect(std::deque<KeyCode>& keys, std::deque<MouseEvent>& mouse) override;
  void lookAgain() override {}
  void idle(std::chrono::microseconds) override { heldWaitOver_ = holding_; }
  bool holding() const override { return holding_ && !heldWaitOver_; }
  bool exhausted() const override { return next_ == script_.size() && !holding_; }
  bool mousePresent() const override { return mousePresent_; }
  unsigned polls() const { return polls_; }

 private:
  struct Step {
    unsigned atPoll;
    bool isKey;
    KeyCode key;
    MouseEvent mouse;
    bool held = false;
  };
  bool deliver(const Step& step, std::deque<KeyCode>& keys, std::deque<MouseEvent>& mouse);

  SignalSchedule* signals_;
  std::vector<Step> script_;
  std::size_t next_ = 0;
  bool holding_ = false;
  bool heldWaitOver_ = false;
  unsigned polls_ = 0;
  bool mousePresent_ = false;
};

class VirtualClock : public Clock {
 public:
  explicit VirtualClock(SignalSchedule* signals = nullptr) : signals_(signals) {}
  std::uint32_t ticks() override { return now_; }
  void sleepUntilNextTick() override { advance(); }
  std::chrono::microseconds timeToNextTick() override {
    advance();
    return std::chrono::microseconds(0);
  }
  std::uint32_t now() const { return now_; }
  // Called at every tick the clock jumps to: lets a test look at the screen during waits.
  std::function<void()> onTick;

 private:
  void advance() {
    if (signals_) signals_->pass();
    ++now_;
    if (onTick) onTick();
  }
  SignalSchedule* signals_;
  std::uint32_t now_ = 0;
};

struct Note {
  std::uint16_t divisor;
  std::uint32_t ticks;
  bool operator==(const Note&) const = default;
};

class RecordingSpeaker : public Speaker {
 public:
  explicit RecordingSpeaker(VirtualClock& clock) : clock_(clock) {}
  void setDivisor(std::uint16_t divisor) override;
  void on() override;
  void off() override;
  bool isOn() const { return on_; }
  // Every stretch of sound, closed by a divisor change or by switching off.
  const std::vector<Note>& notes() const { return notes_; }

 private:
  void closeNote();
  VirtualClock& clock_;
  std::uint16_t divisor_ = 0;
  bool on_ = false;
  std::uint32_t noteStart_ = 0;
  std::vector<Note> notes_;
};

class RecordingConsole : public Console {
 public:
  void writeLine(const std::string& text) override { lines.push_back(text); }
  std::vector<std::string> lines;
};

class MemoryMachine {
 public:
  // `pollStride` as the terminal's keyboard has it, for tests of a run's polling.
  explicit MemoryMachine(unsigned pollStride = 1) : pollStride(pollStride) {}
  MemoryMachine(const MemoryMachine&) = delete;
  MemoryMachine& operator=(const MemoryMachine&) = delete;

  // The characters of one screen row (0-based) as UTF-8, or of all rows joined by newlines.
  std::string rowText(int row) const;
  std::string screenText() const;
  // The attributes of all rows as two hex digits a cell, one row a line.
  std::string screenAttributes() const;
  // Fills the screen with a recognisable pattern, as a user's screen before a tool starts.
  void fillScreenWithPattern();

  unsigned pollStride;
  // Whether anyone sees the screen and hears the speaker: a test turns them off to run as a
  // script does where nothing is drawn and no sound device exists.
  bool screenSeen = true;
  bool speakerHeard = true;
  // Every collection of `input` and tick of `clock` passes here.
  SignalSchedule signals;
  ScriptedInput input{&signals};
  VirtualClock clock{&signals};
  RecordingSpeaker speaker{clock};
  UnperceivedClock machineClock{clock,
                                [this] { return screenSeen || (speakerHeard && speaker.isOn()); },
                                [this] { signals.pass(); }};
  RecordingConsole console;
  VideoMemory video;
  Keyboard keyboard{input, pollStride};
  Machine machine{video, keyboard, machineClock, speaker, console};
};

}  // namespace machine
