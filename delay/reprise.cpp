// REPRISE takes only visible files as its source and tries ".VOC" on a name without any
// "."; it shows the form, and after it the delay and the mixture are entered, unless the
// command line gave both names and both numbers; the run mixes with them.
#include "delay/reprise.h"

#include "delay/delay_parameters.h"
#include "delay/delay_run.h"
#include "delay/reprise_layout.h"

namespace delay {
namespace {

app::ToolRun EnterParametersForRun(app::ToolSession& session) {
  const DelayParameters parameters =
      session.takenAsGiven
          ? GivenDelayParameters(session.switchValues)
          : EnterDelayParameters(session.kit, session.windows.main, session.switchValues);
  return [parameters](app::ToolSession& running, const frame::VocHeader& header,
                      std::int32_t sampleRate) {
    return RunDelay(running, header, sampleRate, parameters);
  };
}

}  // namespace

const app::ToolProfile& RepriseProfile() {
  static const app::ToolProfile profile{
      .programName = "reprise",
      .commandLine = {"REPRISE", frame::VisibleFileExists, ".VOC", kEntrySwitches},
      .look = {.title = "Repetita V. " VOC_VERSION,
               .layout = kRepriseLayout,
               .keepPrompt = {"Keep File? (Y/N)   ", "File Deleted.   "}},
      .skipsFilledForm = true,
      .stepsAfterForm = EnterParametersForRun,
  };
  return profile;
}

app::ToolResult RunReprise(machine::Machine& machine, const frame::Arguments& arguments) {
  return app::RunTool(machine, RepriseProfile(), arguments);
}

}  // namespace delay
