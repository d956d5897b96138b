// The console on standard output, for the text a tool writes before its screen exists.
#pragma once

#include "machine/console.h"

namespace machine {

class StdoutConsole : public Console {
 public:
  void writeLine(const std::string& text) override;
};

}  // namespace machine
