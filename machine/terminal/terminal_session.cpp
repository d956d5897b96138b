// Switching over: the terminal's modes are saved first, then the key modes are set, the
// screen is taken, the keypad put in transmit mode and the mouse reported. Each change
// registers its undo as it is made (the saved modes, the screen, the keypad, the mouse, and
// a cursor shape once the screen has shown the block), so giving the terminal back, normally
// or in an emergency, runs the other way round and puts the saved modes back last.
#include "machine/terminal/terminal_session.h"

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

#include "machine/terminal/full_screen_check.h"
#include "machine/terminal/terminfo.h"
#include "machine/terminal_unusable.h"

namespace machine {
namespace {

// xterm mouse reporting: button presses and drags (1002) in the SGR form (1006).
constexpr const char* kMouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l";
// DECRQSS for DECSCUSR: the terminal answers with the cursor shape the user has.
constexpr const char* kAskCursorShape = "\x1bP$q q\x1b\\";

bool LocaleIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// Standard output when it is a terminal; else the controlling terminal, when the keys come
// from a terminal, so that the user sees what the keys do; else none (-1).
int ScreenTerminal(int outputFd, bool inputIsTerminal) {
  if (isatty(outputFd) == 1) return outputFd;
  return inputIsTerminal ? open("/dev/tty", O_RDWR | O_CLOEXEC) : -1;
}

}  // namespace

TerminalSession::TerminalSession(const VideoMemory& video, int inputFd, int outputFd)
    : video_(video),
      inputFd_(inputFd),
      inputIsTerminal_(isatty(inputFd) == 1),
      screenFd_(ScreenTerminal(outputFd, inputIsTerminal_)),
      ownsScreenFd_(screenFd_ >= 0 && screenFd_ != outputFd),
      modesFd_(inputIsTerminal_ ? inputFd : screenFd_),
      signals_(modesFd_ >= 0) {}

TerminalSession::~TerminalSession() {
  restore();
  if (ownsScreenFd_) close(screenFd_);
}

void TerminalSession::restore() {
  if (state_ == State::kActive) {
    undo_.undoAll();
    screen_.reset();
  }
  state_ = State::kRestored;
}

void TerminalSession::tend(bool startAtOnce, bool presentNow) {
  signals_.throwIfInterrupted();
  if (signals_.takeSuspend()) suspend();
  if (signals_.takeContinue()) retake();
  if (state_ == State::kNotStarted && (startAtOnce || !videoIsBlank())) start();
  if (!screen_) return;
  if (signals_.takeResize()) screen_->resize();
  auto now = std::chrono::steady_clock::now();
  if (!presentNow && now - lastPresent_ < kPresentInterval) return;
  screen_->present();
  if (std::optional<UndoStep> shape = screen_->takeShapeUndo()) undo_.push(std::move(*shape));
  lastPresent_ = now;
}

// Nothing was drawn yet: every cell as it started, and no cursor.
bool TerminalSession::videoIsBlank() const {
  for (int row = 0; row < VideoMemory::kRows; ++row) {
    for (int column = 0; column < VideoMemory::kColumns; ++column) {
      if (video_.at(column, row) != Cell{}) return false;
    }
  }
  return !video_.cursorVisible();
}

void TerminalSession::start() {
  state_ = State::kRestored;  // a start that fails is not tried again
  if (screenFd_ >= 0) {
    if (std::string why = WhyNotFullScreen(screenFd_); !why.empty()) throw TerminalUnusable(why);
  }
  if (modesFd_ >= 0) tcgetattr(modesFd_, &savedModes_);
  if (screenFd_ >= 0) {
    screen_ = std::make_unique<TerminalScreen>(video_, screenFd_, LocaleIsUtf8(), reportedShape_);
  }
  state_ = State::kActive;
  takeTerminal();
}

void TerminalSession::takeTerminal() {
  if (modesFd_ >= 0) undo_.push({.modesFd = modesFd_, .modes = savedModes_});
  if (inputIsTerminal_) enterKeyMode();
  if (screen_) {
    screen_->resume();
    undo_.push(screen_->undoStep());
  }
  if (mousePresent()) {
    enterKeypadMode();
    writeOut(kMouseOn);
    undo_.push({.fd = screenFd_, .bytes = kMouseOff});
    if (screen_->shapesSettable()) writeOut(kAskCursorShape);
  }
  lastPresent_ = {};
}

// Ctrl+Z: the shell gets the terminal as it was before the tool started, and the tool takes
// it again when it is continued.
void TerminalSession::suspend() {
  bool active = state_ == State::kActive;
  if (active) undo_.undoAll();
  signals_.stopProcess();
  signals_.takeContinue();  // the continuation of this very stop
  if (active) takeTerminal();
}

// Continued after a stop the tool could not see coming (SIGSTOP): the shell may have put the
// terminal in its own modes and written over the screen, so the terminal is taken afresh,
// as after Ctrl+Z.
void TerminalSession::retake() {
  if (state_ != State::kActive) return;
  undo_.undoAll();
  takeTerminal();
}

// Unbuffered, unechoed keys; CR stays CR and Ctrl+S / Ctrl+Q reach the program; signals
// from the keyboard (ISIG) stay on.
void TerminalSession::enterKeyMode() {
  termios modes;
  tcgetattr(inputFd_, &modes);
  modes.c_lflag &= ~(ICANON | ECHO);
  modes.c_lflag |= ISIG;
  modes.c_iflag &= ~(ICRNL | IXON);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(inputFd_, TCSADRAIN, &modes);
}

// The keys then send the strings terminfo names for them (st's Del, Ins and Ctrl+End, say,
// send others outside this mode).
void TerminalSession::enterKeypadMode() {
  const std::string on = TerminfoString("smkx");
  const std::string off = TerminfoString("rmkx");
  if (on.empty()) return;
  writeOut(on);
  undo_.push({.fd = screenFd_, .bytes = off});
}

void TerminalSession::writeOut(const std::string& bytes) const {
  [[maybe_unused]] ssize_t written = write(screenFd_, bytes.data(), bytes.size());
}

}  // namespace machine
