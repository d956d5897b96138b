// The bytes that draw cells on a terminal, built from its terminfo entry (current while the
// output is made): cursor moves (cup), attributes (sgr0, bold, setaf and setab, or 24-bit
// colour as ISO 8613-6 "38;2" and "48;2"), characters in UTF-8 or, for frames outside a
// UTF-8 locale, through the line-drawing set (smacs ... rmacs). Moves and attributes are
// written only where they change; everything collects in one text that is written at once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "machine/terminal/glyphs.h"
#include "machine/terminal/pc_colours.h"

namespace machine {

class ScreenOutput {
 public:
  explicit ScreenOutput(ColourDepth depth);

  // Where the terminal's cursor is no longer known (after anything else was written).
  void forgetPosition() { position_.reset(); }
  void moveTo(int column, int row);
  // One character in a PC attribute, at the cursor, which moves one cell right.
  void put(const Glyph& glyph, std::uint8_t attribute);
  // Plain text in the terminal's own colours.
  void text(const std::string& text);
  // Leaves the line-drawing set and the attribute; the next cell sets its own again.
  void plain();
  // Appends bytes as they are.
  void raw(const std::string& bytes);
  // The bytes collected since the last call.
  std::string take();

 private:
  struct Position {
    int column;
    int row;
  };
  const std::string& attributeSequence(std::uint8_t attribute);
  void lineDrawing(bool on);

  ColourDepth depth_;
  std::string reset_, bold_, enterLines_, leaveLines_;
  std::array<std::optional<std::string>, 256> attributeSequences_{};
  std::string bytes_;
  std::optional<Position> position_;
  std::optional<std::uint8_t> attribute_;
  bool inLineDrawing_ = false;
};

}  // namespace machine
