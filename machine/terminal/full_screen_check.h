// Whether the terminal type in TERM can draw a full screen: it must name a terminfo entry
// that addresses the cursor ("cup"). TERM=dumb, an unknown or unset TERM and hard-copy types
// cannot.
#pragma once

#include <string>

namespace machine {

// Why the terminal on `fd` cannot draw a full screen, with what to set instead; empty when
// it can.
std::string WhyNotFullScreen(int fd);

}  // namespace machine
