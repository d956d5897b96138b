// The opening animation of a window: bordered boxes that grow from the window's centre, one
// per clock tick, until the last of them is the window's full rectangle.
#pragma once

#include <cstdint>

#include "machine/clock.h"
#include "screen/kit/painter.h"
#include "screen/kit/window.h"

namespace screen {

// Draws the growing boxes of the window (no shadow) and waits one tick after each.
void PlayOpeningAnimation(Painter& painter, machine::Clock& clock, const Window& window);

}  // namespace screen
