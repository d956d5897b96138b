// Drawing keeps a copy of the cells last shown and sends curses only the cells that differ
// from it; curses pairs are made on first use, one per attribute. When nothing changed,
// showing costs one pass over the 2000 cells and no output at all.
#include "machine/terminal/curses_screen.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>
#include <vector>

#include "machine/terminal/pc_colours.h"

namespace machine {
namespace {

constexpr int kColumns = VideoMemory::kColumns;
constexpr int kRows = VideoMemory::kRows;

// The text broken into lines of at most `width` characters at blanks.
std::vector<std::string> wrapWords(const std::string& text, int width) {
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

std::string capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

}  // namespace

struct CursesScreen::Curses {
  SCREEN* screen;
};

CursesScreen::CursesScreen(const VideoMemory& video, bool unicode)
    : video_(video), glyphs_(unicode) {
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) throw std::runtime_error("the terminal type in TERM is not known");
  curses_ = std::make_unique<Curses>(Curses{screen});
  typeahead(-1);  // the keys are read elsewhere; curses must not look at the input
  if (has_colors()) start_color();
  curs_set(0);
  cursorState_ = 0;
}

CursesScreen::~CursesScreen() {
  endwin();
  delscreen(curses_->screen);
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
}

void CursesScreen::resize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  erase();
  clearok(stdscr, TRUE);
  allShown_ = false;
  messageShown_ = false;
}

std::string CursesScreen::restoreSequence() const {
  return capability("sgr0") + capability("cnorm") + capability("rmcup");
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
  bool bold = terminalColours(cell.attribute, COLORS).bold;
  cchar_t styled;
  setcchar(&styled, text, bold ? A_BOLD : A_NORMAL, pairFor(cell.attribute), nullptr);
  mvwadd_wch(stdscr, row, column, &styled);
}

short CursesScreen::pairFor(std::uint8_t attribute) {
  if (!has_colors()) return 0;
  if (pairs_[attribute] == 0 && nextPair_ < COLOR_PAIRS) {
    TerminalColours colours = terminalColours(attribute, COLORS);
    init_pair(nextPair_, colours.foreground, colours.background);
    pairs_[attribute] = nextPair_++;
  }
  return pairs_[attribute];
}

// Moves the terminal's cursor to the video memory's; true when its visibility or place
// changed, so that the terminal must be updated.
bool CursesScreen::placeCursor() {
  int column = video_.cursorColumn();
  int row = video_.cursorRow();
  bool visible = video_.cursorVisible() && VideoMemory::contains(column, row);
  if (visible) wmove(stdscr, row, column);
  int state = visible ? 1 + row * kColumns + column : 0;
  if (state == cursorState_) return false;
  if ((state == 0) != (cursorState_ == 0)) curs_set(visible ? 1 : 0);
  cursorState_ = state;
  return true;
}

void CursesScreen::showSizeMessage() {
  if (messageShown_) return;
  std::ostringstream text;
  text << "This program needs a terminal of at least " << kColumns << " x " << kRows
       << " characters; this one has " << COLS << " x " << LINES << ". Please make it larger.";
  erase();
  std::vector<std::string> lines = wrapWords(text.str(), COLS);
  for (int row = 0; row < int(lines.size()) && row < LINES; ++row) {
    mvwaddnstr(stdscr, row, 0, lines[row].c_str(), COLS);
  }
  curs_set(0);
  cursorState_ = 0;
  wrefresh(stdscr);
  messageShown_ = true;
  allShown_ = false;
}

}  // namespace machine
