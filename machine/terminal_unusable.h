// Raised when the terminal the program would draw on cannot show a full screen (TERM unset,
// naming no known type, or a type that cannot address the cursor). It comes before anything
// is drawn, at the first poll or wait that would switch the terminal over, so the tool can
// refuse before it touches a file.
#pragma once

#include <stdexcept>
#include <string>

namespace machine {

class TerminalUnusable : public std::runtime_error {
 public:
  explicit TerminalUnusable(const std::string& why) : std::runtime_error(why) {}
};

}  // namespace machine
