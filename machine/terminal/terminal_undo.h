// The changes made to the terminal, each registered as it is made, and the one way to undo
// them: `undoAll` undoes every step in the reverse order of registering. While steps are
// registered, the emergency restore (see emergency_restore.h) is armed with them, so that a
// way out that skips the normal restore undoes the same steps in the same order; `undoAll`
// disarms it before it undoes anything.
#pragma once

#include <vector>

#include "machine/terminal/undo_step.h"

namespace machine {

class TerminalUndo {
 public:
  TerminalUndo() = default;
  TerminalUndo(const TerminalUndo&) = delete;
  TerminalUndo& operator=(const TerminalUndo&) = delete;

  // Registers a change just made and arms the emergency restore with every step so far.
  void push(UndoStep step);
  // Undoes every registered step, the last first, and forgets them; safe to call again.
  void undoAll();

 private:
  std::vector<UndoStep> steps_;
};

}  // namespace machine
