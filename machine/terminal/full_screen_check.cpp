// The reason names TERM as the user set it, so the message says what to change.
#include "machine/terminal/full_screen_check.h"

#include <cstdlib>

#include "machine/terminal/terminfo.h"

namespace machine {
namespace {

constexpr const char* kAdvice = "; set TERM to xterm-256color or another full-screen terminal type";

}  // namespace

std::string WhyNotFullScreen(int fd) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    return std::string("the terminal type is not set (TERM is empty or unset)") + kAdvice;
  }
  std::string named = std::string("the terminal type TERM=") + type;
  TerminfoEntry entry(fd);
  if (entry.loaded() && !TerminfoString("cup").empty()) return "";
  if (entry.loaded() || entry.hardCopy()) return named + " cannot address the cursor" + kAdvice;
  return named + " is not known here" + kAdvice;
}

}  // namespace machine
