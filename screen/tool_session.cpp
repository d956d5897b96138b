// Output of a tool's steps into its main window.
#include "screen/tool_session.h"

namespace screen {

void ToolSession::print(Place place, const std::string& text) {
  std::int16_t window = windows.main;
  kit.PrintAt(window, place.column, place.row, kTextAttribute, text);
}

}  // namespace screen
