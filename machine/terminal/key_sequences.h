// The escape sequences that terminals send for special keys, each with the BIOS key code it
// stands for. The built-in table covers the forms of xterm, the VTE terminals, st,
// rxvt-unicode, tmux and screen, with the keypad in its transmit mode (terminfo's smkx) and
// out of it; the terminal's terminfo entry can add its own forms.
#pragma once

#include <string>
#include <vector>

#include "machine/keys.h"

namespace machine {

struct KeySequence {
  std::string bytes;
  KeyCode key;
};

using KeySequenceTable = std::vector<KeySequence>;

// The sequences every terminal emulator in common use sends.
KeySequenceTable XtermKeySequences();

// The key strings of the terminfo entry named by TERM (including the extended names kLFT5,
// kRIT5 and kEND5), added to the built-in table; the built-in table alone when TERM names
// no entry.
KeySequenceTable TerminalKeySequences();

}  // namespace machine
