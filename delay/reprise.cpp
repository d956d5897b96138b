// REPRISE: the delay parameters are entered after the form, then the run mixes.
#include "delay/reprise.h"

#include "delay/delay_run.h"

namespace delay {

screen::ToolResult RunReprise(machine::Machine& machine, const frame::Arguments& arguments) {
  DelayParameters parameters;
  screen::ToolSteps steps;
  steps.afterForm = [&](screen::ToolSession& session) {
    parameters = EnterDelayParameters(session.kit);
  };
  steps.run = [&](screen::ToolSession& session, const frame::VocHeader& header,
                  std::int32_t sampleRate) {
    return RunDelay(session, header, sampleRate, parameters);
  };
  return screen::RunTool(machine, frame::Tool::kReprise, arguments, steps);
}

}  // namespace delay
