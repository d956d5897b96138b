#include "machine/terminal/terminal_undo.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "machine/terminal/emergency_restore.h"

namespace machine {
namespace {

void Undo(const UndoStep& step) {
  if (step.normalUndo) {
    step.normalUndo();
  } else if (!step.bytes.empty()) {
    // A terminal that takes no output cannot be helped, so the result is not looked at.
    [[maybe_unused]] ssize_t written = write(step.fd, step.bytes.data(), step.bytes.size());
  }
  if (step.modes) tcsetattr(step.modesFd, TCSADRAIN, &*step.modes);
}

}  // namespace

void TerminalUndo::push(UndoStep step) {
  steps_.push_back(std::move(step));
  ArmEmergencyRestore(steps_);
}

void TerminalUndo::undoAll() {
  DisarmEmergencyRestore();
  std::for_each(steps_.rbegin(), steps_.rend(), Undo);
  steps_.clear();
}

}  // namespace machine
