// One change made to the terminal, kept as the way to undo it. Every undo can be carried out
// by writing bytes and setting terminal modes, which a signal handler may do; where a library
// made the change (curses taking the screen), the normal undo goes through the library.
#pragma once

#include <termios.h>

#include <functional>
#include <optional>
#include <string>

namespace machine {

struct UndoStep {
  // Written to `fd`: always by the emergency restore, by the normal one unless `normalUndo`
  // is given.
  int fd = -1;
  std::string bytes{};
  // Put back on `modesFd` after the bytes (or the normal undo), when given.
  int modesFd = -1;
  std::optional<termios> modes{};
  // Undoes the change in place of writing `bytes`, outside a signal handler.
  std::function<void()> normalUndo{};
};

}  // namespace machine
