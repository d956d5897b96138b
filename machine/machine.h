// What a PC and DOS gave the tools, bundled so that one argument carries it all.
// A backend (terminal or memory) owns the parts; the tools only borrow them.
#pragma once

#include "machine/clock.h"
#include "machine/console.h"
#include "machine/input.h"
#include "machine/speaker.h"
#include "machine/video_memory.h"

namespace machine {

struct Machine {
  VideoMemory& video;
  Keyboard& keyboard;
  Clock& clock;
  Speaker& speaker;
  Console& console;
};

}  // namespace machine
