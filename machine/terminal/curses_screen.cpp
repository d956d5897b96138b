// Drawing keeps a copy of the cells last shown and sends curses only the cells that differ
// from it; curses pairs are made on first use, one per attribute. When nothing changed,
// showing costs one pass over the 2000 cells and no output at all.
//
// The cursor's shape is set with the terminal's DECSCUSR string (Ss: an underline for the
// normal cursor, a block) where it has one, and is written once curses has written the
// cells, so that it never lands inside curses' output; a terminal without Ss shows the
// block as curses' "very visible" cursor (cvvis, a block on the Linux console).
#include "machine/terminal/curses_screen.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>
#include <vector>

#include "machine/terminal/pc_colours.h"
#include "machine/terminal/terminfo.h"

namespace machine {
namespace {

constexpr int kColumns = VideoMemory::kColumns;
constexpr int kRows = VideoMemory::kRows;
// DECSCUSR shapes: steady block and steady underline.
constexpr int kSteadyBlock = 2;
constexpr int kSteadyUnderline = 4;

// The text broken into lines of at most `width` characters at blanks.
std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> lines(1);
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    if (!lines.back().empty() && int(lines.back().size() + 1 + word.size()) > width) {
      lines.emplace_back();
    }
    lines.back() += (lines.back().empty() ? "" : " ") + word;
  }
  return lines;
}

}  // namespace

struct CursesScreen::Curses {
  SCREEN* screen;
  std::FILE* output;
};

CursesScreen::CursesScreen(const VideoMemory& video, int fd, bool unicode)
    : video_(video), fd_(fd), glyphs_(unicode) {
  std::FILE* output = fdopen(dup(fd), "w");
  if (output == nullptr) throw std::runtime_error("the terminal cannot be opened for drawing");
  SCREEN* screen = newterm(nullptr, output, stdin);
  if (screen == nullptr) {
    std::fclose(output);
    throw std::runtime_error("the terminal type in TERM is not known");
  }
  curses_ = std::make_unique<Curses>(Curses{screen, output});
  typeahead(-1);  // the keys are read elsewhere; curses must not look at the input
  if (has_colors()) start_color();
  alternateScreen_ = !TerminfoString("smcup").empty() && !TerminfoString("rmcup").empty();
  if (std::string block = TerminfoString("Ss", kSteadyBlock); !block.empty()) {
    shapeSequences_ = {TerminfoString("Ss", kSteadyUnderline), block};
  }
  afterLeaving_ = (shapeSequences_[0].empty() ? "" : TerminfoString("Se")) +
                  (alternateScreen_ ? "" : TerminfoString("clear"));
  showCursorLook(CursorLook{});
}

CursesScreen::~CursesScreen() {
  suspend();
  delscreen(curses_->screen);
  std::fclose(curses_->output);
}

void CursesScreen::present() {
  if (LINES < kRows || COLS < kColumns) {
    showSizeMessage();
    return;
  }
  if (messageShown_) {
    erase();
    messageShown_ = false;
  }
  bool changed = drawChangedCells();
  if (placeCursor() || changed) wrefresh(stdscr);
  writeOut(pendingShape_);
  pendingShape_.clear();
}

void CursesScreen::resize() {
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  erase();
  clearok(stdscr, TRUE);
  forgetShown();
}

void CursesScreen::suspend() {
  if (suspended_) return;
  suspended_ = true;
  endwin();
  writeOut(afterLeaving_);
}

// The next refresh takes the terminal back (curses does that after endwin); everything is
// drawn again, since the terminal showed other things meanwhile.
void CursesScreen::resume() {
  if (!suspended_) return;
  suspended_ = false;
  clearok(curscr, TRUE);
  forgetShown();
}

UndoStep CursesScreen::undoStep() {
  return {.fd = fd_,
          .bytes = TerminfoString("sgr0") + TerminfoString("cnorm") +
                   (alternateScreen_ ? TerminfoString("rmcup") : "") + afterLeaving_,
          .normalUndo = [this] { suspend(); }};
}

void CursesScreen::forgetShown() {
  allShown_ = false;
  messageShown_ = false;
  cursorPlace_ = -1;
  cursorLook_.reset();
}

void CursesScreen::writeOut(const std::string& bytes) const {
  if (bytes.empty()) return;
  // A terminal that takes no output cannot be helped, so the result is not looked at.
  [[maybe_unused]] ssize_t written = write(fd_, bytes.data(), bytes.size());
}

bool CursesScreen::drawChangedCells() {
  bool changed = false;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Cell& cell = video_.at(column, row);
      Cell& shown = shown_[row * kColumns + column];
      if (allShown_ && cell == shown) continue;
      drawCell(column, row, cell);
      shown = cell;
      changed = true;
    }
  }
  allShown_ = true;
  return changed;
}

void CursesScreen::drawCell(int column, int row, const Cell& cell) {
  wchar_t text[2] = {glyphs_.glyph(cell.character), L'\0'};
  bool bold = TerminalColoursOf(cell.attribute, COLORS).bold;
  cchar_t styled;
  setcchar(&styled, text, bold ? A_BOLD : A_NORMAL, pairFor(cell.attribute), nullptr);
  mvwadd_wch(stdscr, row, column, &styled);
}

short CursesScreen::pairFor(std::uint8_t attribute) {
  if (!has_colors()) return 0;
  if (pairs_[attribute] == 0 && nextPair_ < COLOR_PAIRS) {
    TerminalColours colours = TerminalColoursOf(attribute, COLORS);
    init_pair(nextPair_, colours.foreground, colours.background);
    pairs_[attribute] = nextPair_++;
  }
  return pairs_[attribute];
}

// Moves the terminal's cursor to the video memory's; true when its place or look changed,
// so that the terminal must be updated.
bool CursesScreen::placeCursor() {
  int column = video_.cursorColumn();
  int row = video_.cursorRow();
  CursorLook look;
  look.visible = video_.cursorVisible() && VideoMemory::contains(column, row);
  if (look.visible) look.shape = video_.cursorShape();
  if (look.visible) wmove(stdscr, row, column);
  int place = look.visible ? row * kColumns + column : -1;
  bool changed = place != cursorPlace_ || cursorLook_ != look;
  cursorPlace_ = place;
  if (cursorLook_ != look) showCursorLook(look);
  return changed;
}

void CursesScreen::showCursorLook(CursorLook look) {
  bool shapesSettable = !shapeSequences_[0].empty();
  bool veryVisible = look.shape == CursorShape::kBlock && !shapesSettable;
  curs_set(!look.visible ? 0 : veryVisible ? 2 : 1);
  if (look.visible && shapesSettable) pendingShape_ = shapeSequences_[std::size_t(look.shape)];
  cursorLook_ = look;
}

void CursesScreen::showSizeMessage() {
  if (messageShown_) return;
  std::ostringstream text;
  text << "This program needs a terminal of at least " << kColumns << " x " << kRows
       << " characters; this one has " << COLS << " x " << LINES << ". Please make it larger.";
  erase();
  std::vector<std::string> lines = WrapWords(text.str(), COLS);
  for (int row = 0; row < int(lines.size()) && row < LINES; ++row) {
    mvwaddnstr(stdscr, row, 0, lines[row].c_str(), COLS);
  }
  showCursorLook(CursorLook{});
  wrefresh(stdscr);
  messageShown_ = true;
  allShown_ = false;
}

}  // namespace machine
