// Window operations: the table of open windows (index = number - 1), opening with the save
// of the covered cells and the animation, clearing, the cursor, and closing by putting the
// saved cells back.
#include "screen/kit/window_kit.h"

#include <algorithm>

#include "screen/kit/opening_animation.h"
#include "screen/kit/painter.h"
#include "screen/kit/window_cover.h"

namespace screen {
namespace {

// InitScreen accepts modes from this bound to kLastMode inclusive, and every accepted mode takes
// the same path.
constexpr std::int16_t kFirstMode = 2;
constexpr std::int16_t kLastMode = 5;

// Takes 1-based inclusive screen coordinates, so a window may be a single cell (left equal to
// right); a rectangle with right before left counts as off the screen.
bool FitsScreen(int left, int top, int right, int bottom) {
  return 1 <= left && left <= right && right <= machine::VideoMemory::kColumns && 1 <= top &&
         top <= bottom && bottom <= machine::VideoMemory::kRows;
}

}  // namespace

WindowKit::WindowKit(machine::Machine& machine) : machine_(machine) {}

// Only the window table and any form are dropped; no saved cells are put back, so the screen keeps
// what it shows.
std::int16_t WindowKit::InitScreen(std::int16_t mode) {
  if (mode < kFirstMode || mode > kLastMode) return kUnknownMode;
  windows_ = {};
  form_.reset();
  return kOk;
}

Window* WindowKit::openWindow(std::int16_t number) {
  if (number < 1 || number > kMaxWindows) return nullptr;
  // Window number n lives in slot n - 1; an empty slot gives nullptr, just as an out-of-range
  // number does.
  std::optional<Window>& slot = windows_[std::size_t(number - 1)];
  return slot ? &*slot : nullptr;
}

std::int16_t WindowKit::refusalOf(std::int16_t number) {
  // With 16 windows, 0 or 17 gives -1, while 3 with no open window gives -3.
  return number < 1 || number > kMaxWindows ? kNoFreeOrInvalidNumber : kWindowNotOpen;
}

std::int16_t WindowKit::claimNumber(std::int16_t asked) const {
  if (asked < 0 || asked > kMaxWindows) return kNoFreeOrInvalidNumber;
  // Window 0 takes the lowest empty slot: with windows 1 and 2 open, it gives 3.
  if (asked == 0) {
    const auto free = std::find_if(windows_.begin(), windows_.end(),
                                   [](const std::optional<Window>& slot) { return !slot; });
    return free == windows_.end() ? kNoFreeOrInvalidNumber
                                  : std::int16_t(free - windows_.begin() + 1);
  }
  return windows_[std::size_t(asked - 1)] ? kNumberInUse : asked;
}

std::int16_t WindowKit::OpenWindow(std::int16_t left, std::int16_t top, std::int16_t right,
                                   std::int16_t bottom, std::int16_t borderCode,
                                   std::int16_t attribute, const std::string& title,
                                   SaveArea& saveArea, std::int16_t window) {
  const std::int16_t number = claimNumber(window);
  // The number is checked before the rectangle, so a taken number reports -2 even when the
  // rectangle is also off the screen.
  if (number < 0) return number;
  if (!FitsScreen(left, top, right, bottom)) return kOffTheScreen;
  // The stored rectangle is 0-based (screen column 1 becomes 0), and the interior cursor starts at
  // 0,0.
  const Window opened{{left - 1, top - 1, right - 1, bottom - 1},
                      std::uint8_t(borderCode),
                      std::uint8_t(attribute),
                      0,
                      0,
                      &saveArea};
  // The covered cells are saved before the animation or the border draws anything, so a later
  // close can put back what was under the window.
  SaveCoveredCells(machine_.video, opened, saveArea);
  if (opened.opensAnimated()) playOpening(opened);
  drawWindow(opened, title);
  // The slot is filled only after drawing ends; if the animation throws, the number stays free.
  windows_[std::size_t(number - 1)] = opened;
  return number;
}
// The animation waits for the clock, where a stop signal may end the program: the window is
// not open yet, so no closing would give back the cells the animation has drawn over.
void WindowKit::playOpening(const Window& window) {
  Painter painter(machine_.video);
  try {
    PlayOpeningAnimation(painter, machine_.clock, window);
  } catch (...) {
    RestoreCoveredCells(machine_.video, window, *window.saveArea);
    throw;
  }
}

// Border, blank interior, title centred in the top edge, shadow.
void WindowKit::drawWindow(const Window& window, const std::string& title) {
  Painter painter(machine_.video);
  painter.fill(window.outer, ' ', window.textAttribute);
  if (const BorderGlyphs* glyphs = window.glyphs()) {
    painter.border(window.outer, *glyphs, window.textAttribute);
    // Room is the top edge minus its two corners: with an outer width of 10 the room is 8, and a
    // title "AB" starts at left + 1 + 3.
    const int room = std::max(window.outer.width() - 2, 0);
    const std::string shown = title.substr(0, std::size_t(room));
    painter.text(window.outer.left + 1 + (room - int(shown.size())) / 2, window.outer.top, shown,
                 window.textAttribute);
  }
  if (window.hasShadow()) DrawShadow(machine_.video, window);
}

std::int16_t WindowKit::SetWindowAttr(std::int16_t window, std::int16_t attribute) {
  Window* open = openWindow(window);
  if (!open) return refusalOf(window);
  open->textAttribute = std::uint8_t(attribute);
  return kOk;
}

std::int16_t WindowKit::ClearWindow(std::int16_t window) {
  Window* open = openWindow(window);
  if (!open) return refusalOf(window);
  Painter(machine_.video).fill(open->interior(), ' ', open->textAttribute);
  // Clearing also sends the interior cursor back to the top-left cell.
  open->cursorColumn = open->cursorRow = 0;
  return kOk;
}

std::int16_t WindowKit::CloseWindow(std::int16_t window) {
  Window* open = openWindow(window);
  if (!open) return refusalOf(window);
  // The cells are put back while the slot is still filled, because `open` points into it.
  RestoreCoveredCells(machine_.video, *open, *open->saveArea);
  windows_[std::size_t(window - 1)].reset();
  // Closing the form's window ends the form and hides the cursor it was showing.
  if (form_ && form_->window == window) {
    form_.reset();
    machine_.video.setCursorVisible(false);
  }
  return kOk;
}

std::int16_t WindowKit::LocateCursor(std::int16_t window, std::int16_t column, std::int16_t row) {
  Window* open = openWindow(window);
  if (!open) return refusalOf(window);
  // A position outside the interior gives -6 and leaves the cursor where it was.
  if (!open->holdsInteriorPlace(column, row)) return kOffTheScreen;
  open->cursorColumn = column;
  open->cursorRow = row;
  return kOk;
}

}  // namespace screen
