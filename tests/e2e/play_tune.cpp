// Plays tune 9, the tune of every ending of the tools, on the real machine's speaker and
// clock, then ends; the end-to-end test records what the sound card was given.
#include "frame/tunes.h"
#include "machine/terminal/terminal_machine.h"

int main() {
  constexpr std::int16_t kClosingTune = 9;
  machine::TerminalMachine terminal;
  frame::PlayTune(terminal.machine().speaker, terminal.machine().clock, kClosingTune);
}
