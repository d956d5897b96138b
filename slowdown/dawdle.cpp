// DAWDLE takes any existing file as its source, hidden ones too, and tries no extension;
// given both names on the command line it goes straight to work; its keep prompt names
// the target.
#include "slowdown/dawdle.h"

#include "slowdown/dawdle_layout.h"
#include "slowdown/slow_down_run.h"

namespace slowdown {

const app::ToolProfile& DawdleProfile() {
  static const app::ToolProfile profile{
      .programName = "dawdle",
      .commandLine = {"DAWDLE", frame::AnyFileExists, ""},
      .look = {.title = "Lentando! V. " VOC_VERSION,
               .layout = kDawdleLayout,
               .keepPrompt = {"Keep {}? (Y/N)   ", "{} Deleted."}},
      .skipsFilledForm = true,
      .stepsAfterForm = [](app::ToolSession&) -> app::ToolRun { return RunSlowDown; },
  };
  return profile;
}

app::ToolResult RunDawdle(machine::Machine& machine, const frame::Arguments& arguments) {
  return app::RunTool(machine, DawdleProfile(), arguments);
}

}  // namespace slowdown
