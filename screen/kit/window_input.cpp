// Input shared by forms and single-line entry: mouse reports first (a press when the left
// button goes down, a drag while it is held, the release included), then the next key.
// Reports are always taken, so that a wait never spins on them; without a mouse driver
// they are dropped.
#include <chrono>
#include <utility>

#include "screen/kit/window_kit.h"

namespace screen {
namespace {

// How long one idle may sleep before the wait looks again: about one clock tick.
constexpr std::chrono::microseconds kIdleLimit{55000};

}  // namespace

std::optional<machine::KeyCode> WindowKit::nextKey(const MouseHandler& onMouse, bool wait) {
  machine::Keyboard& keyboard = machine_.keyboard;
  for (;;) {
    while (const std::optional<machine::MouseEvent> event = keyboard.takeMouseEvent()) {
      if (!keyboard.mousePresent()) continue;
      const bool wasDown = std::exchange(mouseButtonDown_, event->leftDown);
      if (event->leftDown && !wasDown) {
        onMouse(*event, MouseGesture::kPress);
      } else if (wasDown) {
        onMouse(*event, MouseGesture::kDrag);
      }
    }
    if (const std::optional<machine::KeyCode> key = keyboard.takeKey()) return key;
    if (!wait) return std::nullopt;
    keyboard.idleForKey(kIdleLimit);
  }
}

}  // namespace screen
