// Each line is flushed at once, so that it is on the screen before the terminal switches
// to the alternate screen.
#include "machine/terminal/stdout_console.h"

#include <cstdio>

namespace machine {

void StdoutConsole::writeLine(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace machine
