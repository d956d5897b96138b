// The file-name form: build the two fields, let the kit edit them until Enter in the
// target field (or ESC), take the names and show the form again until they are usable.
// A field shows 30 cells of a name that it keeps whole, up to the longest path the file
// system takes (or longer, for a name given on the command line, so that the file layer
// refuses it with its reason rather than taking a shortened name).
#include "screen/file_name_form.h"

#include <algorithm>

#include "frame/dos_name.h"
#include "frame/file_layer.h"
#include "screen/kit/border_styles.h"
#include "screen/kit/field_options.h"
#include "screen/name_text.h"
#include "screen/tool_screen.h"

namespace screen {
namespace {

constexpr std::uint16_t kFieldOptions = field_option::kKeepText | field_option::kUpperCase |
                                        field_option::kEditingKeys | field_option::kSelection |
                                        field_option::kReturnWhenIdle;
constexpr FieldBox kNameFieldBox{border_code::kSingleLine, kTextAttribute};
constexpr std::int16_t kFieldCount = 2;
constexpr std::int16_t kSourceField = 1;
constexpr std::int16_t kTargetField = 2;

// A name's field: the text it shows first and the buffer the kit edits, that text followed
// by room for the longest name.
struct NameField {
  explicit NameField(const std::string& name) : shown(FieldTextOfName(name)), buffer(shown) {
    buffer.resize(std::max(frame::kMaxNameLength, shown.size()), ' ');
  }
  std::string shown;
  std::string buffer;
};

std::string WithoutTrailingBlanks(const std::string& text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void DefineField(WindowKit& kit, std::int16_t number, const Label& prompt, std::string& buffer) {
  kit.DefineTextField(number, {prompt.place.column, prompt.place.row, prompt.text, kTextAttribute},
                      buffer, {.options = kFieldOptions, .shownCells = kNameFieldCells},
                      kNameFieldBox);
}

// The name a field gives back: the name it was given while its text is unchanged (so that
// characters the screen cannot show survive), else the name its text stands for.
void TakeName(const NameField& field, std::string& name) {
  const std::string text = WithoutTrailingBlanks(field.buffer);
  if (text != field.shown) name = NameOfFieldText(text);
}

// Runs the kit's editing until Enter in the target field; false on ESC.
bool EditFields(machine::Machine& machine, WindowKit& kit) {
  while (true) {
    const FormResult edit = kit.EditForm();
    const bool entered = edit.done == 0 && edit.key == machine::key_result::kEnter;
    if (edit.key == machine::key_result::kEscape && edit.done == 0) return false;
    if (entered && edit.field == kSourceField) kit.SetCurrentField(kTargetField);
    if (entered && edit.field == kTargetField) return true;
    // The kit returns when no key is pending: sleep until one may have come.
    if (edit.key == 0) machine.keyboard.idleForKey(machine.clock.timeToNextTick());
  }
}

// Why the names cannot be used yet, or empty when they can; the matching name is emptied
// for the next showing.
std::string RefusalOf(const NameRules& rules, std::string& sourceName, std::string& targetName) {
  if (targetName.empty()) return "no target name was given";
  if (!frame::SourceExists(rules.sourceExists, sourceName)) {
    std::string refusal = MissingSource(sourceName);
    sourceName.clear();
    return refusal;
  }
  // Target preparation deletes the target first: never let it be the source.
  if (frame::SameFile(sourceName, targetName)) {
    std::string refusal =
        "the source " + sourceName + " and the target " + targetName + " are the same file";
    targetName.clear();
    return refusal;
  }
  return "";
}

}  // namespace

void BeginNameForm(WindowKit& kit, std::int16_t window, std::string& sourceBuffer,
                   std::string& targetBuffer) {
  kit.BeginForm(window, kFieldCount, kSourceField);
  DefineField(kit, kSourceField, kSourcePrompt, sourceBuffer);
  DefineField(kit, kTargetField, kTargetPrompt, targetBuffer);
}

std::string MissingSource(const std::string& name) {
  return name.empty() ? "no source name was given" : "the source " + name + " does not exist";
}

NameEntry AskFileNames(const ToolScreen& screen, const NameRules& rules, std::string& sourceName,
                       std::string& targetName, std::string& refusal) {
  // Why the last source that was named could not be used; the field is emptied for it.
  std::string missingSource = sourceName.empty() ? refusal : "";
  bool edited = false;
  while (true) {
    NameField source(sourceName);
    NameField target(targetName);
    BeginNameForm(screen.kit, screen.windows.main, source.buffer, target.buffer);
    // A re-prompt always has one name empty, so it edits even where filled forms are
    // skipped.
    bool skipEditing = rules.skipsFilledForm && !sourceName.empty() && !targetName.empty();
    if (!skipEditing && !EditFields(screen.machine, screen.kit)) return NameEntry::kLeft;
    edited = edited || !skipEditing;
    TakeName(source, sourceName);
    TakeName(target, targetName);
    const bool sourceNamed = !sourceName.empty();
    refusal = RefusalOf(rules, sourceName, targetName);
    if (refusal.empty()) return edited ? NameEntry::kEntered : NameEntry::kTakenAsGiven;
    if (sourceNamed && sourceName.empty()) missingSource = refusal;
    if (refusal == MissingSource("") && !missingSource.empty()) refusal = missingSource;
  }
}

}  // namespace screen
