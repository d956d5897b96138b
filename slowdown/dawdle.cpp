// DAWDLE takes any existing file as its source, hidden ones too, and tries no extension;
// given both names on the command line it goes straight to work; its keep prompt names
// the target.
#include "slowdown/dawdle.h"

#include "slowdown/dawdle_layout.h"
#include "slowdown/slow_down_run.h"

namespace slowdown {

const screen::ToolProfile& DawdleProfile() {
  static const screen::ToolProfile profile{
      .programName = "dawdle",
      .title = "Lentando! V. 1.0",
      .commandLine = {"DAWDLE", frame::AnyFileExists, ""},
      .layout = kDawdleLayout,
      .keepPrompt = {"Keep {}? (Y/N)   ", "{} Deleted."},
      .skipsFilledForm = true,
      .stepsAfterForm = [](screen::ToolSession&) -> screen::ToolRun { return RunSlowDown; },
  };
  return profile;
}

screen::ToolResult RunDawdle(machine::Machine& machine, const frame::Arguments& arguments) {
  return screen::RunTool(machine, DawdleProfile(), arguments);
}

}  // namespace slowdown
