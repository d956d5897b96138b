// Output of a tool's steps into its main window.
#include "screen/tool_session.h"

namespace screen {

void ToolSession::print(std::int16_t column, std::int16_t row, const std::string& text) {
  std::int16_t window = windows.main;
  kit.PrintAt(window, column, row, kTextAttribute, text);
}

}  // namespace screen
