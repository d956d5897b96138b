// The video memory on the terminal through ncursesw. Opening it switches the terminal to
// its alternate screen (so the user's screen comes back as it was at the end); closing it
// switches back. `present` draws the 80 x 25 cells at the top-left corner, only those that
// changed since the last showing, and puts the terminal's cursor where the video memory's
// cursor is when that is visible. A terminal smaller than 80 x 25 shows instead which size
// is needed, until a resize makes it large enough.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "machine/terminal/glyphs.h"
#include "machine/video_memory.h"

namespace machine {

class CursesScreen {
 public:
  // Opens curses on standard output (the locale must be set already).
  CursesScreen(const VideoMemory& video, bool unicode);
  // Ends curses: the normal screen, cursor and colours are back.
  ~CursesScreen();
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  void present();
  // Takes in the terminal's new size; the next showing draws every cell.
  void resize();
  // The bytes that leave the alternate screen and undo the cursor and colour settings.
  std::string restoreSequence() const;

 private:
  struct Curses;
  bool drawChangedCells();
  void drawCell(int column, int row, const Cell& cell);
  short pairFor(std::uint8_t attribute);
  bool placeCursor();
  void showSizeMessage();

  const VideoMemory& video_;
  GlyphTable glyphs_;
  std::unique_ptr<Curses> curses_;
  std::array<Cell, VideoMemory::kColumns * VideoMemory::kRows> shown_{};
  std::array<short, 256> pairs_{};
  short nextPair_ = 1;
  bool allShown_ = false;
  bool messageShown_ = false;
  int cursorState_ = -1;
};

}  // namespace machine
