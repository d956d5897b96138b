// An attribute's sequence starts from sgr0, so nothing of the one before it stays; it is
// made once per attribute and kept.
#include "machine/terminal/screen_output.h"

#include <utility>

#include "machine/cp437.h"
#include "machine/terminal/terminfo.h"

namespace machine {
namespace {

// `selector` is 38 for the foreground or 48 for the background: with 38, 0xAA5500 becomes ESC
// [38;2;170;85;0m.
std::string DirectColour(int selector, int rgb) {
  return "\x1b[" + std::to_string(selector) + ";2;" + std::to_string((rgb >> 16) & 0xFF) + ";" +
         std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF) + "m";
}

}  // namespace

// The reset, bold and line-drawing strings are looked up once here and reused for every cell.
ScreenOutput::ScreenOutput(ColourDepth depth)
    : depth_(depth),
      reset_(TerminfoString("sgr0")),
      bold_(TerminfoString("bold")),
      enterLines_(TerminfoString("smacs")),
      leaveLines_(TerminfoString("rmacs")) {}

// A cup is written only when the position is unknown or differs; terminfo's cup takes the row
// before the column.
void ScreenOutput::moveTo(int column, int row) {
  if (position_ && position_->column == column && position_->row == row) return;
  bytes_ += TerminfoString("cup", row, column);
  position_ = Position{column, row};
}

// A line-drawing glyph is sent as its one byte in the alternate set, any other glyph in UTF-8; the
// column advances only while the position is known.
void ScreenOutput::put(const Glyph& glyph, std::uint8_t attribute) {
  if (attribute_ != attribute) {
    lineDrawing(false);  // sgr0 may leave the line-drawing set on some terminals, or not
    bytes_ += attributeSequence(attribute);
    attribute_ = attribute;
  }
  lineDrawing(glyph.lineDrawing);
  bytes_ += glyph.lineDrawing ? std::string(1, char(glyph.character)) : EncodeUtf8(glyph.character);
  if (position_) ++position_->column;
}

// The text may move the cursor anywhere, so the position is forgotten afterwards.
void ScreenOutput::text(const std::string& text) {
  plain();
  bytes_ += text;
  forgetPosition();
}

void ScreenOutput::plain() {
  lineDrawing(false);
  // sgr0 is written only while an attribute is in force, so repeated calls add nothing.
  if (attribute_) bytes_ += reset_;
  attribute_.reset();
}

void ScreenOutput::raw(const std::string& bytes) { bytes_ += bytes; }

std::string ScreenOutput::take() { return std::exchange(bytes_, std::string()); }

// Each of the 256 attributes has its own slot, so the returned reference stays valid. With no
// colour, the sequence is only sgr0 and perhaps bold.
const std::string& ScreenOutput::attributeSequence(std::uint8_t attribute) {
  std::optional<std::string>& kept = attributeSequences_[attribute];
  if (kept) return *kept;
  const TerminalColours colours = TerminalColoursOf(attribute, depth_);
  std::string sequence = reset_ + (colours.bold ? bold_ : "");
  if (depth_ == ColourDepth::kDirect) {
    sequence += DirectColour(38, colours.foreground) + DirectColour(48, colours.background);
  } else if (depth_ != ColourDepth::kNone) {
    sequence +=
        TerminfoString("setaf", colours.foreground) + TerminfoString("setab", colours.background);
  }
  kept = std::move(sequence);
  return *kept;
}

void ScreenOutput::lineDrawing(bool on) {
  if (on == inLineDrawing_) return;
  bytes_ += on ? enterLines_ : leaveLines_;
  inLineDrawing_ = on;
}

}  // namespace machine
