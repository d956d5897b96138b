// The layout of a tool's screen as data: where its two windows stand, the labels of its
// status lines and where their values go, and the places on the main window's last
// interior row that both tools share: "Press [ESC] to Exit", the keep prompt that ends
// where it ends, and the refusal of a source. Places are interior positions of the main
// window (0-based); window places are 1-based screen cells, frame included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace screen {

struct Place {
  std::int16_t column;
  std::int16_t row;
};

struct WindowPlace {
  std::int16_t left, top, right, bottom;
};

struct Label {
  Place place;
  const char* text;
};

struct ToolLayout {
  WindowPlace main;
  WindowPlace titleBox;
  std::span<const Label> labels;  // the status lines above the last interior row
  std::int16_t deletedColumn;     // where the report of a deleted target starts
};

// A status value stands one blank after its label.
constexpr Place ValuePlace(const Label& label) {
  return {std::int16_t(label.place.column + std::char_traits<char>::length(label.text) + 1),
          label.place.row};
}

// The main window's last interior row: where "Press [ESC] to Exit", the keep prompt and
// the messages stand.
constexpr std::int16_t LastInteriorRow(const ToolLayout& layout) {
  return std::int16_t(layout.main.bottom - layout.main.top - 2);
}

// The main window's interior starts one cell inside its frame.
constexpr Place InteriorOrigin(const ToolLayout& layout) {
  return {std::int16_t(layout.main.left), std::int16_t(layout.main.top)};
}

constexpr const char* kExitHint = "Press [ESC] to Exit";
constexpr std::int16_t kExitHintColumn = 29;
// The keep prompt ends where the exit hint ends.
constexpr std::int16_t kPromptEnd =
    std::int16_t(kExitHintColumn + std::char_traits<char>::length(kExitHint));
// A refusal blanks the cells from kRefusalBlankColumn up to the end of the exit hint's
// "[ESC]" and stands from kRefusalColumn.
constexpr std::int16_t kRefusalBlankColumn = 15;
constexpr std::int16_t kRefusalBlankEnd = 40;
constexpr std::int16_t kRefusalColumn = 24;
// The main window's interior columns.
constexpr int InteriorWidth(const ToolLayout& layout) {
  return layout.main.right - layout.main.left - 1;
}

// Messages on the last row stop short of its last column, so that the window does not scroll.
constexpr std::size_t MessageWidth(const ToolLayout& layout) {
  return std::size_t(InteriorWidth(layout) - 1);
}

}  // namespace screen
