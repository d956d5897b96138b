// Box k reaches 5k columns and 2k rows out from the centre cell on each side, each side
// cut back to the window's edge. The series stops after the first box by which every side
// has had to be cut back at least once, so that box is the full rectangle; a window of 51
// by 14 cells takes six boxes.
#include "screen/kit/opening_animation.h"

#include <algorithm>

#include "machine/clock.h"

namespace screen {
namespace {

constexpr int kColumnsPerStep = 5;
constexpr int kRowsPerStep = 2;

struct SidesCut {
  bool left = false, top = false, right = false, bottom = false;
  bool all() const { return left && top && right && bottom; }
};

// The box of the given step, noting in `cut` which sides met the window's edge.
Rect GrowingBox(const Rect& outer, int step, SidesCut& cut) {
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
    const Rect box = GrowingBox(window.outer, step, cut);
    painter.fill(box, ' ', window.textAttribute);
    if (const BorderGlyphs* glyphs = window.glyphs()) {
      painter.border(box, *glyphs, window.textAttribute);
    }
    machine::WaitTicks(clock, 1);
  }
}

}  // namespace screen
