// What one tool is, as the shared steps see it: its names, its command-line rules, how it
// looks on the screen, whether it starts at once when the command line gives all it needs,
// and its own steps after the file-name form. Each tool defines its one
// profile in its own folder; the shared layers never ask which tool they serve.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "frame/command_line.h"
#include "frame/voc_layout.h"
#include "screen/tool_look.h"

namespace app {

struct ToolSession;

// What a tool's run hands back.
struct RunOutcome {
  bool aborted = false;  // ESC stopped the run
  std::string failure;   // why a file error stopped it; empty when none did
};

// A tool's run, on the prepared files, with the source's header record and sample rate.
using ToolRun =
    std::function<RunOutcome(ToolSession&, const frame::VocHeader&, std::int32_t sampleRate)>;

struct ToolProfile {
  const char* programName;  // how messages on standard error begin; its manual page
  frame::CommandLineRules commandLine;
  screen::ToolLook look;  // its title is also the version line
  // Two names from the command line, with a value for each value switch, are taken without
  // showing them for editing.
  bool skipsFilledForm;
  // The steps between the source check and target preparation (they may ask the user what
  // the run needs); they give the run.
  std::function<ToolRun(ToolSession&)> stepsAfterForm;
};

}  // namespace app
