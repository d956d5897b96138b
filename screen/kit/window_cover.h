// The cells a window covers: its rectangle and, when it has a drop shadow, the row right
// below it (from one column right of its left edge to one column beyond its right edge)
// and the column right of it (from one row below its top to one row below its bottom).
// The save area holds them in the rectangle widened by one column and one row, row by
// row; cells off the screen are neither saved nor restored.
#pragma once

#include "machine/video_memory.h"
#include "screen/kit/window.h"

namespace screen {

void SaveCoveredCells(const machine::VideoMemory& video, const Window& window, SaveArea& save);
void RestoreCoveredCells(machine::VideoMemory& video, const Window& window, const SaveArea& save);
// Darkens the shadow cells: attribute 0x08, and blanks unless the shadow is see-through.
void DrawShadow(machine::VideoMemory& video, const Window& window);

}  // namespace screen
