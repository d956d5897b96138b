// The keep prompt's texts come from the tool's look, with the target's name in upper
// case where they say "{}". The question ends where the exit hint ends; the deletion report
// first blanks the question, then stands from the layout's column. Both fit on the row,
// moved left and with the name shortened where a long name needs it.
#include "screen/keep_prompt.h"

#include "frame/pause.h"
#include "machine/cp437.h"
#include "screen/row_fit.h"

namespace screen {
namespace {

// The text around "{}" with the target's name in upper case there.
NamedMessage WithTargetName(const std::string& text, const std::string& targetName) {
  const std::size_t mark = text.find("{}");
  if (mark == std::string::npos) return {text, "", ""};
  return {text.substr(0, mark), machine::UpperCase(targetName), text.substr(mark + 2)};
}

PlacedMessage Question(const ToolScreen& screen, const std::string& targetName) {
  return FitOnRow(WithTargetName(screen.look.keepPrompt.question, targetName), std::nullopt,
                  kPromptEnd);
}

// Waits for Y or N in either case; every other key is taken and ignored.
bool WaitForYesOrNo(machine::Machine& machine) {
  while (true) {
    while (auto key = machine.keyboard.takeKey()) {
      char answer = machine::UpperCase(char(machine::AsciiOf(*key)));
      if (answer == 'Y' || answer == 'N') return answer == 'Y';
    }
    machine.keyboard.idleForKey(machine.clock.timeToNextTick());
  }
}

}  // namespace

bool AskKeepTarget(const ToolScreen& screen, const std::string& targetName) {
  const PlacedMessage question = Question(screen, targetName);
  screen.print({question.column, LastInteriorRow(screen.look.layout)}, question.text);
  return WaitForYesOrNo(screen.machine);
}

void ReportDeleted(const ToolScreen& screen, const std::string& targetName) {
  const ToolLayout& layout = screen.look.layout;
  const std::int16_t row = LastInteriorRow(layout);
  const PlacedMessage question = Question(screen, targetName);
  screen.print({question.column, row}, std::string(question.text.size(), ' '));
  const PlacedMessage report = FitOnRow(WithTargetName(screen.look.keepPrompt.deleted, targetName),
                                        layout.deletedColumn, MessageWidth(layout));
  screen.print({report.column, row}, report.text);
  frame::PauseSeconds(screen.machine, 1);
}

}  // namespace screen
