// Drawing keeps a copy of the cells last shown and writes only the cells that differ from
// it; when nothing changed, showing costs one pass over the 2000 cells and no output at all.
// Everything one showing draws goes out in one write, the cursor's place and shape last.
#include "machine/terminal/terminal_screen.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <sstream>
#include <utility>
#include <vector>

#include "machine/terminal/colour_depth.h"

namespace machine {
namespace {

constexpr int kColumns = VideoMemory::kColumns;
constexpr int kRows = VideoMemory::kRows;
// DECSCUSR shapes: the terminal's configured one and the steady block.
constexpr int kConfiguredShape = 0;
constexpr int kSteadyBlock = 2;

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

TerminalScreen::TerminalScreen(const VideoMemory& video, int fd, bool unicode,
                               ReportedShape reportedShape)
    : video_(video),
      fd_(fd),
      entry_(fd),
      glyphs_(unicode, TerminfoString("smacs").empty() ? "" : TerminfoString("acsc")),
      output_(ColourDepthOf(CurrentColourSettings())),
      reportedShape_(std::move(reportedShape)),
      lastCellScrolls_(TerminfoFlag("am") && !TerminfoFlag("xenl")),
      blockShape_(TerminfoString("Ss", kSteadyBlock)) {
  const std::string enter = TerminfoString("smcup");
  const std::string leave = TerminfoString("rmcup");
  const bool alternateScreen = !enter.empty() && !leave.empty();
  entering_ = (alternateScreen ? enter : "") + TerminfoString("civis");
  leaving_ = TerminfoString("sgr0") + TerminfoString("cnorm") +
             (alternateScreen ? leave : TerminfoString("clear"));
  resize();
}

TerminalScreen::~TerminalScreen() { suspend(); }

void TerminalScreen::present() {
  if (suspended_) return;
  if (rows_ < kRows || columns_ < kColumns) {
    showSizeMessage();
    return;
  }
  if (std::exchange(messageShown_, false)) allShown_ = false;
  placeCursor(drawChangedCells());
  writeOut(output_.take());
}

void TerminalScreen::resize() {
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  } else {
    rows_ = TerminfoNumber("lines");
    columns_ = TerminfoNumber("cols");
  }
  forgetShown();
}

void TerminalScreen::suspend() {
  if (suspended_) return;
  suspended_ = true;
  output_.plain();
  output_.take();
  writeOut(leaving_);
}

void TerminalScreen::resume() {
  if (!suspended_) return;
  suspended_ = false;
  writeOut(entering_);
  shapeUndoGiven_ = false;
  userShape_.clear();
  forgetShown();
}

UndoStep TerminalScreen::undoStep() {
  return {.fd = fd_, .bytes = leaving_, .normalUndo = [this] { suspend(); }};
}

std::optional<UndoStep> TerminalScreen::takeShapeUndo() { return std::exchange(shapeUndo_, {}); }

// Everything is drawn anew at the next showing, on a cleared screen: the cells, or the size
// message while that shows.
void TerminalScreen::forgetShown() {
  allShown_ = false;
  cursorPlace_ = -1;
  cursorLook_.reset();
}

void TerminalScreen::writeOut(const std::string& bytes) const {
  if (bytes.empty()) return;
  // A terminal that takes no output cannot be helped, so the result is not looked at.
  [[maybe_unused]] ssize_t written = write(fd_, bytes.data(), bytes.size());
}

bool TerminalScreen::drawChangedCells() {
  if (!allShown_) {
    output_.plain();
    output_.raw(TerminfoString("clear"));
    output_.forgetPosition();
  }
  bool changed = false;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const Cell& cell = video_.at(column, row);
      Cell& shown = shown_[row * kColumns + column];
      if ((allShown_ && cell == shown) || skipsCell(column, row)) continue;
      output_.moveTo(column, row);
      output_.put(glyphs_.glyph(cell.character), cell.attribute);
      shown = cell;
      changed = true;
    }
  }
  allShown_ = true;
  return changed;
}

// The terminal's last cell, where writing would scroll a terminal without delayed wrapping.
bool TerminalScreen::skipsCell(int column, int row) const {
  return lastCellScrolls_ && column == columns_ - 1 && row == rows_ - 1;
}

// Moves the terminal's cursor to the video memory's, after drawing (`moved`) or when its
// place or look changed.
void TerminalScreen::placeCursor(bool moved) {
  const int column = video_.cursorColumn();
  const int row = video_.cursorRow();
  CursorLook look;
  look.visible = video_.cursorVisible() && VideoMemory::contains(column, row);
  if (look.visible) look.shape = video_.cursorShape();
  const int place = look.visible ? row * kColumns + column : -1;
  if (look.visible && (moved || place != cursorPlace_)) output_.moveTo(column, row);
  cursorPlace_ = place;
  if (cursorLook_ != look) showCursorLook(look);
}

void TerminalScreen::showCursorLook(CursorLook look) {
  const bool block = look.visible && look.shape == CursorShape::kBlock;
  const bool veryVisible = block && !shapesSettable();
  output_.raw(TerminfoString(!look.visible ? "civis" : veryVisible ? "cvvis" : "cnorm"));
  if (shapesSettable()) showShape(look.visible ? look.shape : CursorShape::kNormal);
  cursorLook_ = look;
}

// The block, or the user's own shape where the block was shown.
void TerminalScreen::showShape(CursorShape shape) {
  if (shape == CursorShape::kBlock && userShape_.empty()) {
    const std::optional<int> reported = reportedShape_ ? reportedShape_() : std::nullopt;
    userShape_ = TerminfoString("Ss", reported.value_or(kConfiguredShape));
    if (!shapeUndoGiven_) shapeUndo_ = UndoStep{.fd = fd_, .bytes = userShape_};
    shapeUndoGiven_ = true;
    output_.raw(blockShape_);
  } else if (shape == CursorShape::kNormal && !userShape_.empty()) {
    output_.raw(std::exchange(userShape_, std::string()));
  }
}

void TerminalScreen::showSizeMessage() {
  if (messageShown_ && allShown_) return;
  std::ostringstream text;
  text << "This program needs a terminal of at least " << kColumns << " x " << kRows
       << " characters; this one has " << columns_ << " x " << rows_ << ". Please make it larger.";
  output_.plain();
  output_.raw(TerminfoString("clear"));
  std::vector<std::string> lines = WrapWords(text.str(), columns_);
  for (int row = 0; row < int(lines.size()) && row < rows_; ++row) {
    output_.forgetPosition();
    output_.moveTo(0, row);
    output_.text(lines[row].substr(0, std::size_t(columns_)));
  }
  showCursorLook(CursorLook{});
  writeOut(output_.take());
  messageShown_ = true;
  allShown_ = true;
}

}  // namespace machine
