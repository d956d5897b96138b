// Messages on the main window's last row that name a file: the name between two texts,
// placed so that the message fits on the row inside the window. The name is shown as the
// fields show it (code page 437 cells) and, where the row cannot hold it, shortened in the
// middle with "..."; only the screen shows it so, the files are always named in full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace screen {

struct NamedMessage {
  std::string before;
  std::string name;  // as given (UTF-8)
  std::string after;
};

struct PlacedMessage {
  std::int16_t column;
  std::string text;  // code page 437 cells
};

// From `column` when the message then ends before `end` (a column it must not reach); else
// moved left so that it ends just before `end`; without a column, always so. A message
// longer than `end` columns stands from column 0 with its name shortened to fit.
PlacedMessage FitOnRow(const NamedMessage& message, std::optional<std::int16_t> column,
                       std::size_t end);

// The text at most `length` cells long: whole when it fits, else its start and its end
// joined by "...".
std::string ShortenedInMiddle(const std::string& text, std::size_t length);

}  // namespace screen
