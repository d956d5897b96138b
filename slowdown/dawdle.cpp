// DAWDLE: no step between the form and target preparation; the run stretches.
#include "slowdown/dawdle.h"

#include "slowdown/slow_down_run.h"

namespace slowdown {

screen::ToolResult RunDawdle(machine::Machine& machine, const frame::Arguments& arguments) {
  screen::ToolSteps steps;
  steps.run = RunSlowDown;
  return screen::RunTool(machine, frame::Tool::kDawdle, arguments, steps);
}

}  // namespace slowdown
