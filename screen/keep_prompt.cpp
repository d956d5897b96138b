// The keep prompt's texts come from the tool's profile, with the target's name in upper
// case where they say "{}". The question ends where the exit hint ends; the deletion report
// first blanks the question, then stands from the layout's column.
#include "screen/keep_prompt.h"

#include "frame/dos_name.h"
#include "frame/pause.h"

namespace screen {
namespace {

// The text with "{}" replaced by the target's name in upper case.
std::string WithTargetName(const std::string& text, const std::string& targetName) {
  const std::size_t mark = text.find("{}");
  if (mark == std::string::npos) return text;
  return text.substr(0, mark) + frame::UpperCase(targetName) + text.substr(mark + 2);
}

Cell QuestionCell(const ToolSession& session, const std::string& question) {
  return {std::int16_t(kPromptEnd - int(question.size())), LastInteriorRow(session.profile.layout)};
}

std::string Question(const ToolSession& session) {
  return WithTargetName(session.profile.keepPrompt.question, session.targetName);
}

// Waits for Y or N in either case; every other key is taken and ignored.
bool WaitForYesOrNo(machine::Machine& machine) {
  while (true) {
    while (auto key = machine.keyboard.takeKey()) {
      char answer = frame::UpperCase(char(machine::AsciiOf(*key)));
      if (answer == 'Y' || answer == 'N') return answer == 'Y';
    }
    machine.keyboard.idleForKey(machine.clock.timeToNextTick());
  }
}

}  // namespace

bool AskKeepTarget(ToolSession& session) {
  const std::string question = Question(session);
  session.print(QuestionCell(session, question), question);
  return WaitForYesOrNo(session.machine);
}

void ReportDeleted(ToolSession& session) {
  const std::string question = Question(session);
  session.print(QuestionCell(session, question), std::string(question.size(), ' '));
  const ToolLayout& layout = session.profile.layout;
  session.print({layout.deletedColumn, LastInteriorRow(layout)},
                WithTargetName(session.profile.keepPrompt.deleted, session.targetName));
  frame::PauseSeconds(session.machine, 1);
}

}  // namespace screen
