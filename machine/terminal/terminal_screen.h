// The video memory on a terminal, drawn with the escape sequences of its terminfo entry.
// Taking the terminal switches it to its alternate screen (so the user's screen comes back
// as it was at the end); a terminal that has none is cleared instead when the screen is
// left, with the cursor at its top-left corner. `present` draws the 80 x 25 cells at the
// top-left corner, only those that changed since the last showing, in the colours the
// terminal can show (see pc_colours.h), and puts the terminal's cursor where the video
// memory's cursor is when that is visible. A terminal smaller than 80 x 25 shows instead
// which size is needed, until a resize makes it large enough.
//
// The cursor keeps the user's shape, except while the video memory asks for the block
// (insert mode), which it gets where terminfo can set shapes (Ss); leaving the block gives
// the user's shape back: the shape the terminal reported (DECRQSS) where it answered, else
// the reset to the user's configured shape (DECSCUSR 0). The first block after taking the
// terminal hands out that giving back as an undo step (`takeShapeUndo`). A terminal without
// Ss shows the block as terminfo's "very visible" cursor (cvvis).
//
// `suspend` leaves the terminal, and `resume` takes it again with everything drawn anew.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "machine/terminal/glyphs.h"
#include "machine/terminal/screen_output.h"
#include "machine/terminal/terminfo.h"
#include "machine/terminal/undo_step.h"
#include "machine/video_memory.h"

namespace machine {

class TerminalScreen {
 public:
  // What the terminal reported as the user's cursor shape (a DECSCUSR number), if it did.
  using ReportedShape = std::function<std::optional<int>()>;

  // Draws on the terminal `fd` (the locale must be set already); the terminal is taken at
  // the first `resume`.
  TerminalScreen(const VideoMemory& video, int fd, bool unicode, ReportedShape reportedShape);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  void present();
  // Takes in the terminal's new size; the next showing draws every cell.
  void resize();
  // Gives the terminal back for a while (Ctrl+Z); safe to call more than once.
  void suspend();
  // Takes the terminal; the next showing draws every cell.
  void resume();
  // How taking the screen is undone: by `suspend`, or in an emergency by its bytes.
  UndoStep undoStep();
  // The undo of the first block cursor since the terminal was taken, once.
  std::optional<UndoStep> takeShapeUndo();
  // Whether the terminal can set the cursor's shape, so that it may be asked for it.
  bool shapesSettable() const { return !blockShape_.empty(); }
  // Whether the terminal is too small and shows the size it needs instead of the cells.
  bool showsSizeMessage() const { return messageShown_; }

 private:
  struct CursorLook {
    bool visible = false;
    CursorShape shape = CursorShape::kNormal;
    bool operator==(const CursorLook&) const = default;
  };
  bool drawChangedCells();
  bool skipsCell(int column, int row) const;
  void placeCursor(bool moved);
  void showCursorLook(CursorLook look);
  void showShape(CursorShape shape);
  void forgetShown();
  void showSizeMessage();
  void writeOut(const std::string& bytes) const;

  const VideoMemory& video_;
  int fd_;
  TerminfoEntry entry_;
  GlyphTable glyphs_;
  ScreenOutput output_;
  ReportedShape reportedShape_;
  int rows_ = 0;
  int columns_ = 0;
  bool lastCellScrolls_ = false;  // writing the last cell of the last row scrolls
  std::string entering_;          // alternate screen, cursor hidden
  std::string leaving_;           // attributes and cursor back, alternate screen left or cleared
  std::string blockShape_;        // empty when shapes cannot be set
  std::string userShape_;         // what gives the user's shape back, once the block was shown
  std::optional<UndoStep> shapeUndo_;
  bool shapeUndoGiven_ = false;
  std::array<Cell, VideoMemory::kColumns * VideoMemory::kRows> shown_{};
  bool allShown_ = false;
  bool messageShown_ = false;
  bool suspended_ = true;
  int cursorPlace_ = -1;                  // the cell the cursor was shown on, -1 when hidden
  std::optional<CursorLook> cursorLook_;  // empty when the terminal's cursor is not known
};

}  // namespace machine
