// The file-name form: build the two fields, let the kit edit them until Enter in the
// target field (or ESC), take the names and show the form again until they are usable.
#include "screen/file_name_form.h"

#include <chrono>

#include "frame/file_layer.h"
#include "screen/tool_screen.h"

namespace screen {
namespace {

constexpr int kFieldLength = 30;
constexpr std::int16_t kFieldOptions = 0x012E;
constexpr std::int16_t kSingleLineBox = 1;
constexpr int kEnter = 13;
constexpr int kEscape = 27;

struct FieldLayout {
  std::int16_t column;
  std::int16_t row;
  const char* prompt;
};
constexpr FieldLayout kSourceField{2, 2, "Source File:"};
constexpr FieldLayout kTargetField{2, 5, "Target File:"};

std::string fieldBufferFor(const std::string& name) {
  return (name + std::string(kFieldLength, ' ')).substr(0, kFieldLength);
}

std::string withoutTrailingBlanks(const std::string& text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void defineField(WindowKit& kit, std::int16_t number, const FieldLayout& layout,
                 std::string& buffer) {
  kit.DefineTextField(number, layout.column, layout.row, layout.prompt, kTextAttribute,
                      kFieldOptions, 0, "", buffer, kSingleLineBox, kTextAttribute);
}

// Runs the kit's editing until Enter in the target field; false on ESC.
bool editFields(machine::Machine& machine, WindowKit& kit) {
  std::int16_t field = 1;
  std::int16_t done = 0;
  int key = 0;
  while (true) {
    kit.EditForm(field, done, key);
    if (key == kEscape && done == 0) return false;
    if (done == 0 && key == kEnter && field == 1) kit.SetCurrentField(2);
    if (done == 0 && key == kEnter && field == 2) return true;
    // The kit returns when no key is pending: sleep until one may have come.
    if (key == 0) machine.keyboard.idleForKey(machine.clock.timeToNextTick());
  }
}

// Why the names cannot be used yet; the matching name is emptied for the next showing.
bool namesUsable(frame::Tool tool, std::string& sourceName, std::string& targetName) {
  if (targetName.empty()) return false;
  if (!frame::SourceExists(tool, sourceName)) {
    sourceName.clear();
    return false;
  }
  // Target preparation deletes the target first: never let it be the source.
  if (frame::SameFile(sourceName, targetName)) {
    targetName.clear();
    return false;
  }
  return true;
}

}  // namespace

bool AskFileNames(machine::Machine& machine, WindowKit& kit, frame::Tool tool,
                  std::string& sourceName, std::string& targetName) {
  while (true) {
    std::int16_t window = 1;
    kit.BeginForm(window, 2, 1);
    std::string sourceBuffer = fieldBufferFor(sourceName);
    std::string targetBuffer = fieldBufferFor(targetName);
    defineField(kit, 1, kSourceField, sourceBuffer);
    defineField(kit, 2, kTargetField, targetBuffer);
    // DAWDLE takes two names from the command line as they are; a re-prompt always has
    // one name empty, so it edits then.
    bool skipEditing =
        tool == frame::Tool::kDawdle && !sourceName.empty() && !targetName.empty();
    if (!skipEditing && !editFields(machine, kit)) return false;
    sourceName = withoutTrailingBlanks(sourceBuffer);
    targetName = withoutTrailingBlanks(targetBuffer);
    if (namesUsable(tool, sourceName, targetName)) return true;
  }
}

}  // namespace screen
