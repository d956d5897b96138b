// Switching over: the terminal's modes are saved first, then curses starts (it changes some
// modes of its own), then the key modes are set on top, and curses is told to keep them as
// its own so that a suspend with Ctrl+Z and the return keep them. Restoring runs the other
// way round and puts the saved modes back, whatever curses did. The emergency restore is armed while switched over.
#include "machine/terminal/terminal_session.h"

#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "machine/terminal/emergency_restore.h"

namespace machine {
namespace {

// xterm mouse reporting: button presses and drags (1002) in the SGR form (1006).
constexpr const char* kMouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l";

bool localeIsUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

}  // namespace

TerminalSession::TerminalSession(const VideoMemory& video, int inputFd, int outputFd)
    : video_(video),
      inputFd_(inputFd),
      outputFd_(outputFd),
      inputIsTerminal_(isatty(inputFd) == 1),
      screenIsTerminal_(isatty(outputFd) == 1),
      modesFd_(inputIsTerminal_ ? inputFd : screenIsTerminal_ ? outputFd : -1),
      signals_(screenIsTerminal_) {}

TerminalSession::~TerminalSession() { restore(); }

void TerminalSession::restore() {
  if (state_ == State::kActive) {
    disarmEmergencyRestore();
    if (mousePresent()) writeOut(kMouseOff);
    screen_.reset();
    if (modesFd_ >= 0) tcsetattr(modesFd_, TCSADRAIN, &savedModes_);
  }
  state_ = State::kRestored;
}

void TerminalSession::tend(bool startAtOnce, bool presentNow) {
  signals_.throwIfInterrupted();
  if (state_ == State::kNotStarted && (startAtOnce || !videoIsBlank())) start();
  if (!screen_) return;
  if (signals_.takeResize()) screen_->resize();
  auto now = std::chrono::steady_clock::now();
  if (!presentNow && now - lastPresent_ < kPresentInterval) return;
  screen_->present();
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
  if (modesFd_ >= 0) tcgetattr(modesFd_, &savedModes_);
  if (screenIsTerminal_) screen_ = std::make_unique<CursesScreen>(video_, localeIsUtf8());
  state_ = State::kActive;
  if (inputIsTerminal_) enterKeyMode();
  if (mousePresent()) writeOut(kMouseOn);
  armEmergency();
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
  if (screen_) def_prog_mode();
}

void TerminalSession::writeOut(const char* bytes) const {
  [[maybe_unused]] ssize_t written = write(outputFd_, bytes, std::strlen(bytes));
}

void TerminalSession::armEmergency() {
  std::string bytes = mousePresent() ? kMouseOff : "";
  if (screen_) bytes += screen_->restoreSequence();
  armEmergencyRestore(bytes, outputFd_, modesFd_, modesFd_ >= 0 ? &savedModes_ : nullptr);
}

}  // namespace machine
