// The real machine: this terminal's screen, keyboard and mouse (or a script on standard
// input), the monotonic clock, the sound card as the speaker and standard output as the
// console, bundled as a machine::Machine.
//
// Construction only decides the modes (whether standard input and output are terminals)
// and installs the signal handlers; the terminal is switched over lazily (see
// TerminalSession), so a tool's usage text reaches the normal screen. The screen is drawn
// only when standard output is a terminal; the keys come from standard input, decoded the
// same way whether it is the terminal or a script. Every way out gives the terminal back:
// the destructor, `restore`, a stop signal (raised as Interrupted at the next poll or wait),
// a second stop signal, std::terminate and std::exit. Where nothing is drawn, the clock's
// tick waits take no time unless the speaker sounds on a device that may exist (see
// UnperceivedClock), so a scripted run waits for nothing nobody sees or hears.
#pragma once

#include <memory>

#include "machine/machine.h"

namespace machine {

class TerminalMachine {
 public:
  // Polls of the keyboard that find it empty between two looks at the input: the per-sample
  // poll of a run must cost next to nothing (a run takes the quiet polls in between as made),
  // a look costs a read of the clock, and 16384 samples pass in a few milliseconds at most.
  static constexpr unsigned kPollStride = 16384;

  TerminalMachine();
  ~TerminalMachine();
  TerminalMachine(const TerminalMachine&) = delete;
  TerminalMachine& operator=(const TerminalMachine&) = delete;

  Machine& machine();
  // Gives the terminal back now (idempotent), e.g. before the tool prints why it ended.
  void restore();
  // The number of the first stop signal that arrived, 0 while none did.
  int firstStopSignal() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace machine
