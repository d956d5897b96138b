// Texts and places of the keep prompt. DAWDLE names the target and right-aligns the
// prompt on column 47; REPRISE asks "Keep File?" in the place of "Press [ESC] to Exit".
#include "screen/keep_prompt.h"

#include "frame/dos_name.h"
#include "frame/pause.h"

namespace screen {
namespace {

constexpr std::int16_t kTextAttribute = 0x1B;
constexpr std::int16_t kDawdleRow = 11;
constexpr std::int16_t kRepriseRow = 12;
constexpr std::int16_t kRepriseColumn = 29;
constexpr std::int16_t kDawdleDeletedColumn = 30;
constexpr int kPromptEnd = 48;

std::string dawdlePrompt(const std::string& targetName) {
  return "Keep " + frame::UpperCase(targetName) + "? (Y/N)   ";
}

std::int16_t dawdlePromptColumn(const std::string& targetName) {
  return std::int16_t(kPromptEnd - int(dawdlePrompt(targetName).size()));
}

void print(WindowKit& kit, std::int16_t column, std::int16_t row, const std::string& text) {
  std::int16_t window = 1;
  kit.PrintAt(window, column, row, kTextAttribute, text);
}

// Waits for Y or N in either case; every other key is taken and ignored.
bool waitForYesOrNo(machine::Machine& machine) {
  while (true) {
    while (auto key = machine.keyboard.takeKey()) {
      std::string answer = frame::UpperCase(std::string(1, char(machine::asciiOf(*key))));
      if (answer == "Y" || answer == "N") return answer == "Y";
    }
    machine.keyboard.idleForKey(machine.clock.timeToNextTick());
  }
}

}  // namespace

bool AskKeepTarget(machine::Machine& machine, WindowKit& kit, frame::Tool tool,
                   const std::string& targetName) {
  if (tool == frame::Tool::kDawdle) {
    print(kit, dawdlePromptColumn(targetName), kDawdleRow, dawdlePrompt(targetName));
  } else {
    print(kit, kRepriseColumn, kRepriseRow, "Keep File? (Y/N)   ");
  }
  return waitForYesOrNo(machine);
}

void ReportDeleted(machine::Machine& machine, WindowKit& kit, frame::Tool tool,
                   const std::string& targetName) {
  if (tool == frame::Tool::kDawdle) {
    std::int16_t column = dawdlePromptColumn(targetName);
    print(kit, column, kDawdleRow, std::string(dawdlePrompt(targetName).size(), ' '));
    print(kit, kDawdleDeletedColumn, kDawdleRow, frame::UpperCase(targetName) + " Deleted.");
  } else {
    print(kit, kRepriseColumn, kRepriseRow, "File Deleted.   ");
  }
  frame::PauseSeconds(machine, 1);
}

}  // namespace screen
