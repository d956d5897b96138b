// The name is cut in the middle, where names differ least from each other (a directory at
// the start, the extension at the end tell most).
#include "screen/row_fit.h"

#include "screen/name_text.h"

namespace screen {
namespace {

constexpr std::string_view kEllipsis = "...";

}  // namespace

std::string ShortenedInMiddle(const std::string& text, std::size_t length) {
  if (text.size() <= length) return text;
  if (length <= kEllipsis.size()) return std::string(kEllipsis.substr(0, length));
  const std::size_t kept = length - kEllipsis.size();
  const std::size_t head = (kept + 1) / 2;
  return text.substr(0, head) + std::string(kEllipsis) + text.substr(text.size() - (kept - head));
}

PlacedMessage FitOnRow(const NamedMessage& message, std::optional<std::int16_t> column,
                       std::size_t end) {
  const std::size_t frame = message.before.size() + message.after.size();
  const std::size_t room = end > frame ? end - frame : 0;
  const std::string name = ShortenedInMiddle(FieldTextOfName(message.name), room);
  std::string text = message.before + name + message.after;
  if (column && std::size_t(*column) + text.size() <= end) return {*column, std::move(text)};
  const std::size_t start = text.size() < end ? end - text.size() : 0;
  return {std::int16_t(start), std::move(text)};
}

}  // namespace screen
