// The keep prompt's texts come from the tool's profile, with the target's name in upper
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

PlacedMessage Question(const ToolSession& session) {
  return FitOnRow(WithTargetName(session.profile.keepPrompt.question, session.targetName),
                  std::nullopt, kPromptEnd);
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

bool AskKeepTarget(ToolSession& session) {
  const PlacedMessage question = Question(session);
  session.print({question.column, LastInteriorRow(session.profile.layout)}, question.text);
  return WaitForYesOrNo(session.machine);
}

void ReportDeleted(ToolSession& session) {
  const ToolLayout& layout = session.profile.layout;
  const std::int16_t row = LastInteriorRow(layout);
  const PlacedMessage question = Question(session);
  session.print({question.column, row}, std::string(question.text.size(), ' '));
  const PlacedMessage report =
      FitOnRow(WithTargetName(session.profile.keepPrompt.deleted, session.targetName),
               layout.deletedColumn, MessageWidth(layout));
  session.print({report.column, row}, report.text);
  frame::PauseSeconds(session.machine, 1);
}

}  // namespace screen
