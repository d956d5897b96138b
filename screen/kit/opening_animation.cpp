// Frame k reaches 5k columns and 2k rows out from the centre cell on each side, each side
// cut back to the window's edge. The series stops after the first frame by which every
// side has had to be cut back at least once, so that frame is the full rectangle; the
// main windows of the tools take six frames.
#include "screen/kit/opening_animation.h"

#include <algorithm>

namespace screen {
namespace {

constexpr int kColumnsPerStep = 5;
constexpr int kRowsPerStep = 2;

// Waits until the tick counter has changed once.
void WaitForTick(machine::Clock& clock) {
  const std::uint32_t start = clock.ticks();
  while (clock.ticks() == start) clock.sleepUntilNextTick();
}

struct SidesCut {
  bool left = false, top = false, right = false, bottom = false;
  bool all() const { return left && top && right && bottom; }
};

// The frame of the given step, noting in `cut` which sides met the window's edge.
Rect GrowingFrame(const Rect& outer, int step, SidesCut& cut) {
  const int centreColumn = outer.left + outer.width() / 2;
  const int centreRow = outer.top + outer.height() / 2;
  const Rect wanted{centreColumn - kColumnsPerStep * step, centreRow - kRowsPerStep * step,
                    centreColumn + kColumnsPerStep * step, centreRow + kRowsPerStep * step};
  cut.left |= wanted.left < outer.left;
  cut.top |= wanted.top < outer.top;
  cut.right |= wanted.right > outer.right;
  cut.bottom |= wanted.bottom > outer.bottom;
  return {std::max(wanted.left, outer.left), std::max(wanted.top, outer.top),
          std::min(wanted.right, outer.right), std::min(wanted.bottom, outer.bottom)};
}

}  // namespace

void PlayOpeningAnimation(Painter& painter, machine::Clock& clock, const Window& window) {
  SidesCut cut;
  for (int step = 1; !cut.all(); ++step) {
    const Rect frame = GrowingFrame(window.outer, step, cut);
    painter.fill(frame, ' ', window.textAttribute);
    if (const FrameGlyphs* glyphs = window.glyphs()) {
      painter.frame(frame, *glyphs, window.textAttribute);
    }
    WaitForTick(clock);
  }
}

}  // namespace screen
