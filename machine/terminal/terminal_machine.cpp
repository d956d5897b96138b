// The parts, in the order they depend on each other: the video memory, the session that
// shows it, the input and clock that go through the session's hooks, the speaker and the
// console. The locale's character type is set first (only LC_CTYPE, so number formatting
// stays the C locale's), as curses needs it for the code page's Unicode characters.
#include "machine/terminal/terminal_machine.h"

#include <unistd.h>

#include <clocale>

#include "machine/terminal/alsa_speaker.h"
#include "machine/terminal/emergency_restore.h"
#include "machine/terminal/monotonic_clock.h"
#include "machine/terminal/stdout_console.h"
#include "machine/terminal/terminal_input.h"
#include "machine/terminal/terminal_session.h"
#include "machine/unperceived_clock.h"

namespace machine {
namespace {

bool SetLocaleFirst() {
  std::setlocale(LC_CTYPE, "");
  InstallEmergencyExits();
  return true;
}

// The terminal's own key strings when the keys come from it; the common forms for a script.
KeySequenceTable KeySequencesFor(const TerminalSession& session) {
  return session.inputIsTerminal() ? TerminalKeySequences() : XtermKeySequences();
}

}  // namespace

struct TerminalMachine::Parts {
  bool localeSet = SetLocaleFirst();
  VideoMemory video;
  TerminalSession session{video, STDIN_FILENO, STDOUT_FILENO};
  TerminalInput input{STDIN_FILENO, KeyDecoder(KeySequencesFor(session)), session.keyboardHook(),
                      session.mousePresent()};
  Keyboard keyboard{input, kPollStride};
  MonotonicClock clock{session.clockHook()};
  AlsaSpeaker speaker;
  UnperceivedClock machineClock{clock, [this] { return session.drawsScreen() || speaker.heard(); },
                                [this] { session.clockHook().beforeWait(); }};
  StdoutConsole console;
  Machine machine{video, keyboard, machineClock, speaker, console};
};

TerminalMachine::TerminalMachine() : parts_(std::make_unique<Parts>()) {
  TerminalInput& input = parts_->input;
  parts_->session.readShapeReportFrom([&input] { return input.reportedCursorShape(); });
}

TerminalMachine::~TerminalMachine() = default;

Machine& TerminalMachine::machine() { return parts_->machine; }

void TerminalMachine::restore() { parts_->session.restore(); }

int TerminalMachine::firstStopSignal() const { return parts_->session.firstStopSignal(); }

}  // namespace machine
