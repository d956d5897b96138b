// Texts and places of the keep prompt. DAWDLE names the target and right-aligns the
// prompt on column 47; REPRISE asks "Keep File?" in the place of "Press [ESC] to Exit".
#include "screen/keep_prompt.h"

#include "frame/dos_name.h"
#include "frame/pause.h"

namespace screen {
namespace {

constexpr std::int16_t kRepriseColumn = 29;
constexpr std::int16_t kDawdleDeletedColumn = 30;
constexpr int kPromptEnd = 48;

std::string dawdlePrompt(const std::string& targetName) {
  return "Keep " + frame::UpperCase(targetName) + "? (Y/N)   ";
}

std::int16_t dawdlePromptColumn(const std::string& targetName) {
  return std::int16_t(kPromptEnd - int(dawdlePrompt(targetName).size()));
}

// Waits for Y or N in either case; every other key is taken and ignored.
bool waitForYesOrNo(machine::Machine& machine) {
  while (true) {
    while (auto key = machine.keyboard.takeKey()) {
      char answer = frame::UpperCase(char(machine::asciiOf(*key)));
      if (answer == 'Y' || answer == 'N') return answer == 'Y';
    }
    machine.keyboard.idleForKey(machine.clock.timeToNextTick());
  }
}

}  // namespace

bool AskKeepTarget(ToolSession& session) {
  std::int16_t row = LastInteriorRow(session.tool);
  const std::string& name = session.targetName;
  if (session.tool == frame::Tool::kDawdle) {
    session.print(dawdlePromptColumn(name), row, dawdlePrompt(name));
  } else {
    session.print(kRepriseColumn, row, "Keep File? (Y/N)   ");
  }
  return waitForYesOrNo(session.machine);
}

void ReportDeleted(ToolSession& session) {
  std::int16_t row = LastInteriorRow(session.tool);
  const std::string& name = session.targetName;
  if (session.tool == frame::Tool::kDawdle) {
    session.print(dawdlePromptColumn(name), row, std::string(dawdlePrompt(name).size(), ' '));
    session.print(kDawdleDeletedColumn, row, frame::UpperCase(name) + " Deleted.");
  } else {
    session.print(kRepriseColumn, row, "File Deleted.   ");
  }
  frame::PauseSeconds(session.machine, 1);
}

}  // namespace screen
