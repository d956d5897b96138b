// REPRISE takes only visible files as its source and tries ".VOC" on a name without any
// "."; it always shows the form; after the form the delay and the mixture are entered,
// and the run mixes with them.
#include "delay/reprise.h"

#include "delay/delay_run.h"
#include "delay/reprise_layout.h"

namespace delay {
namespace {

app::ToolRun EnterParametersForRun(app::ToolSession& session) {
  const DelayParameters parameters = EnterDelayParameters(session.kit, session.windows.main);
  return [parameters](app::ToolSession& running, const frame::VocHeader& header,
                      std::int32_t sampleRate) {
    return RunDelay(running, header, sampleRate, parameters);
  };
}

}  // namespace

const app::ToolProfile& RepriseProfile() {
  static const app::ToolProfile profile{
      .programName = "reprise",
      .commandLine = {"REPRISE", frame::VisibleFileExists, ".VOC"},
      .look = {.title = "Repetita V. " VOC_VERSION,
               .layout = kRepriseLayout,
               .keepPrompt = {"Keep File? (Y/N)   ", "File Deleted.   "}},
      .skipsFilledForm = false,
      .stepsAfterForm = EnterParametersForRun,
  };
  return profile;
}

app::ToolResult RunReprise(machine::Machine& machine, const frame::Arguments& arguments) {
  return app::RunTool(machine, RepriseProfile(), arguments);
}

}  // namespace delay
