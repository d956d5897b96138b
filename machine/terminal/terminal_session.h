// The terminal for one run of a tool. Construction only looks at what standard input and
// output are; the terminal is switched over at first need, so that text written before
// (the usage line) stays on the normal screen: at the first key poll or wait, or at the
// first clock wait once the video memory holds something to show.
//
// The screen is drawn on standard output when that is a terminal, else on the controlling
// terminal (/dev/tty) when standard input is a terminal (`dawdle | cat`, say), else nowhere. A
// terminal whose type cannot draw a full screen is refused (TerminalUnusable) before it is
// touched. When switched over, the screen is taken (and, where standard input is the
// terminal too, the keypad is put in its transmit mode so that the keys send what terminfo
// names, the mouse is reported and the terminal is asked for the user's cursor shape); when
// standard input is a terminal, its keys come unbuffered and unechoed, with Ctrl+C still
// raising SIGINT. Ctrl+Z gives all of it back, stops the process, and takes it again,
// drawing anew, when the process is continued; a stop from outside (SIGSTOP), which cannot be
// seen coming, is followed by the same taking again. `restore` gives it back for good; the
// terminal is never switched over again.
//
// Every poll and wait goes through the two hooks: the keyboard's (which switches over at
// once) and the clock's. Each raises Interrupted for a stop signal, carries out a Ctrl+Z,
// takes in a resize and shows the screen: at a poll only when the last showing is
// kPresentInterval old, before a wait always. While the screen shows the size it needs
// instead of the cells, the keyboard's hook says that keys must wait.
#pragma once

#include <termios.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "machine/terminal/poll_hook.h"
#include "machine/terminal/signal_latch.h"
#include "machine/terminal/terminal_screen.h"
#include "machine/terminal/terminal_undo.h"
#include "machine/video_memory.h"

namespace machine {

class TerminalSession {
 public:
  static constexpr std::chrono::milliseconds kPresentInterval{15};

  TerminalSession(const VideoMemory& video, int inputFd, int outputFd);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  PollHook& keyboardHook() { return keyboardHook_; }
  PollHook& clockHook() { return clockHook_; }
  bool inputIsTerminal() const { return inputIsTerminal_; }
  bool mousePresent() const { return inputIsTerminal_ && screenFd_ >= 0; }
  // Whether the screen is drawn on a terminal at all.
  bool drawsScreen() const { return screenFd_ >= 0; }
  // Gives the terminal back now; safe to call more than once.
  void restore();
  int firstStopSignal() const { return signals_.firstStopSignal(); }
  // Where the terminal's answer about the user's cursor shape is found.
  void readShapeReportFrom(TerminalScreen::ReportedShape reportedShape) {
    reportedShape_ = std::move(reportedShape);
  }

 private:
  class Hook : public PollHook {
   public:
    Hook(TerminalSession& session, bool startsAtOnce)
        : session_(session), startsAtOnce_(startsAtOnce) {}
    void onPoll() override { session_.tend(startsAtOnce_, false); }
    void beforeWait() override { session_.tend(startsAtOnce_, true); }
    bool keysWait() const override {
      return session_.screen_ && session_.screen_->showsSizeMessage();
    }

   private:
    TerminalSession& session_;
    bool startsAtOnce_;
  };
  enum class State { kNotStarted, kActive, kRestored };

  void tend(bool startAtOnce, bool presentNow);
  bool videoIsBlank() const;
  void start();
  void takeTerminal();
  void suspend();
  void retake();
  void enterKeyMode();
  void enterKeypadMode();
  void writeOut(const std::string& bytes) const;

  const VideoMemory& video_;
  int inputFd_;
  bool inputIsTerminal_;
  // The terminal drawn on (-1 when none), and whether this session opened it.
  int screenFd_;
  bool ownsScreenFd_;
  // The terminal whose modes are saved and put back (-1 when neither is one).
  int modesFd_;
  State state_ = State::kNotStarted;
  SignalLatch signals_;
  std::unique_ptr<TerminalScreen> screen_;
  TerminalScreen::ReportedShape reportedShape_;
  termios savedModes_{};
  TerminalUndo undo_;
  std::chrono::steady_clock::time_point lastPresent_{};
  Hook keyboardHook_{*this, true};
  Hook clockHook_{*this, false};
};

}  // namespace machine
