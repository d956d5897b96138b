// What a tool looks like on the screen: its title, its layout and the texts of its keep
// prompt. Each tool gives its own in its profile; the screen's steps draw from it.
#pragma once

#include "screen/tool_layout.h"

namespace screen {

// The keep prompt's texts; "{}" stands for the target's name in upper case.
struct KeepPromptTexts {
  const char* question;  // ends where the exit hint ends
  const char* deleted;   // from the layout's deletedColumn, once the question is blanked
};

struct ToolLook {
  const char* title;  // the title box's text
  ToolLayout layout;
  KeepPromptTexts keepPrompt;
};

}  // namespace screen
