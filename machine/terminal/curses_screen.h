// The video memory on a terminal through ncursesw. Opening it switches the terminal to its
// alternate screen (so the user's screen comes back as it was at the end); a terminal that
// has none is cleared instead when the screen is left, with the cursor at its top-left
// corner. `present` draws the 80 x 25 cells at the top-left corner, only those that changed
// since the last showing, and puts the terminal's cursor where the video memory's cursor is
// when that is visible, in its shape where the terminal can show shapes. A terminal smaller
// than 80 x 25 shows instead which size is needed, until a resize makes it large enough.
// `suspend` leaves the terminal as `~CursesScreen` does, and `resume` takes it again with
// everything drawn anew.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "machine/terminal/glyphs.h"
#include "machine/terminal/undo_step.h"
#include "machine/video_memory.h"

namespace machine {

class CursesScreen {
 public:
  // Opens curses on the terminal `fd` (the locale must be set already).
  CursesScreen(const VideoMemory& video, int fd, bool unicode);
  // Ends curses: the normal screen, cursor and colours are back.
  ~CursesScreen();
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  void present();
  // Takes in the terminal's new size; the next showing draws every cell.
  void resize();
  // Gives the terminal back for a while (Ctrl+Z); safe to call more than once.
  void suspend();
  // Takes the terminal again; the next showing draws every cell.
  void resume();
  // How taking the screen is undone: by `suspend`, and where curses cannot be used, by the
  // bytes that leave the screen as `suspend` does.
  UndoStep undoStep();

 private:
  struct Curses;
  struct CursorLook {
    bool visible = false;
    CursorShape shape = CursorShape::kNormal;
    bool operator==(const CursorLook&) const = default;
  };
  bool drawChangedCells();
  void drawCell(int column, int row, const Cell& cell);
  short pairFor(std::uint8_t attribute);
  bool placeCursor();
  void showCursorLook(CursorLook look);
  void forgetShown();
  void showSizeMessage();
  void writeOut(const std::string& bytes) const;

  const VideoMemory& video_;
  int fd_;
  GlyphTable glyphs_;
  std::unique_ptr<Curses> curses_;
  // Written after curses has left the screen: the cursor's shape reset and, without an
  // alternate screen, the drawing cleared away.
  std::string afterLeaving_;
  bool alternateScreen_ = false;
  std::array<std::string, 2> shapeSequences_;  // by CursorShape; empty when not settable
  std::string pendingShape_;  // the shape's bytes, to be written after curses' output
  std::array<Cell, VideoMemory::kColumns * VideoMemory::kRows> shown_{};
  std::array<short, 256> pairs_{};
  short nextPair_ = 1;
  bool allShown_ = false;
  bool messageShown_ = false;
  bool suspended_ = false;
  int cursorPlace_ = -1;  // the cell the cursor was shown on, -1 when hidden
  std::optional<CursorLook> cursorLook_;  // empty when the terminal's cursor is not known
};

}  // namespace machine
