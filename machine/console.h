// The console a tool writes to before any window exists (the usage text).
#pragma once

#include <string>

namespace machine {

class Console {
 public:
  virtual ~Console() = default;
  // Writes the text and ends the line.
  virtual void writeLine(const std::string& text) = 0;
};

}  // namespace machine
