// REPRISE takes only visible files as its source and tries ".VOC" on a name without any
// "."; it always shows the form; after the form the delay and the mixture are entered,
// and the run mixes with them.
#include "delay/reprise.h"

#include "delay/delay_run.h"
#include "delay/reprise_layout.h"

namespace delay {
namespace {

screen::ToolRun EnterParametersForRun(screen::ToolSession& session) {
  const DelayParameters parameters = EnterDelayParameters(session.kit);
  return [parameters](screen::ToolSession& running, const frame::VocHeader& header,
                      std::int32_t sampleRate) {
    return RunDelay(running, header, sampleRate, parameters);
  };
}

}  // namespace

const screen::ToolProfile& RepriseProfile() {
  static const screen::ToolProfile profile{
      .programName = "reprise",
      .title = "Repetita V. 1.0",
      .commandLine = {"REPRISE", frame::VisibleFileExists, ".VOC"},
      .layout = kRepriseLayout,
      .keepPrompt = {"Keep File? (Y/N)   ", "File Deleted.   "},
      .skipsFilledForm = false,
      .stepsAfterForm = EnterParametersForRun,
  };
  return profile;
}

screen::ToolResult RunReprise(machine::Machine& machine, const frame::Arguments& arguments) {
  return screen::RunTool(machine, RepriseProfile(), arguments);
}

}  // namespace delay
