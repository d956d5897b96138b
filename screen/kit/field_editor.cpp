// Editing keys: a table maps each key to its action and the option bit that enables it.
// Enter, any extended key without an action and the field's own exit key end the edit;
// codes from 32 up are typed; every other control character is ignored.
#include "screen/kit/field_editor.h"

#include <algorithm>
#include <array>

#include "machine/cp437.h"
#include "screen/kit/field_options.h"
#include "screen/kit/fixed_text.h"

namespace screen {
namespace {

constexpr int kFirstPrintable = 32;

}  // namespace

int ShownCells(const FieldRules& rules, const std::string& buffer) {
  const int length = int(buffer.size());
  return rules.shownCells > 0 ? std::min(rules.shownCells, length) : length;
}

void PrepareFieldText(std::string& buffer, std::uint16_t options) {
  if (!(options & field_option::kKeepText)) buffer.assign(buffer.size(), ' ');
}

FieldEditor::FieldEditor(std::string& text, const FieldRules& rules, std::string& cutText)
    : text_(text), rules_(rules), cutText_(cutText), insert_(has(field_option::kStartInInsert)) {}

const FieldEditor::Binding* FieldEditor::findBinding(int key) {
  using namespace machine::key;
  static constexpr std::array<Binding, 10> kBindings = {{
      {kBackspace, &FieldEditor::backspace, 0},
      {kLeft, &FieldEditor::left, 0},
      {kRight, &FieldEditor::right, 0},
      {kCtrlEnd, &FieldEditor::toggleInsert, 0},
      {kHome, &FieldEditor::home, field_option::kEditingKeys},
      {kEnd, &FieldEditor::end, field_option::kEditingKeys},
      {kDelete, &FieldEditor::cutOrDelete, field_option::kEditingKeys},
      {kInsert, &FieldEditor::insertBlankOrPaste, field_option::kEditingKeys},
      {kCtrlLeft, &FieldEditor::selectLeft, field_option::kSelection},
      {kCtrlRight, &FieldEditor::selectRight, field_option::kSelection},
  }};
  auto takesKey = [key](const Binding& binding) { return machine::KeyResult(binding.key) == key; };
  const auto found = std::find_if(kBindings.begin(), kBindings.end(), takesKey);
  return found == kBindings.end() ? nullptr : &*found;
}

FieldEditor::Outcome FieldEditor::applyKey(machine::KeyCode key) {
  const Outcome outcome = edit(key);
  scrollToCursor();
  return outcome;
}

FieldEditor::Outcome FieldEditor::edit(machine::KeyCode key) {
  const int code = machine::KeyResult(key);
  if (rules_.exitKey != 0 && code == rules_.exitKey) return Outcome::kEnded;
  if (const Binding* binding = findBinding(code)) {
    if (has(binding->option)) (this->*binding->action)();
    return Outcome::kEditing;
  }
  if (code == machine::key_result::kEnter || machine::IsExtended(key)) return Outcome::kEnded;
  if (code >= kFirstPrintable) return type(std::uint8_t(code));
  return Outcome::kEditing;
}

void FieldEditor::activate() {
  cursor_ = fixed_text::TextEnd(text_);
  anchor_ = has(field_option::kSelection) ? 0 : cursor_;
  insert_ = has(field_option::kStartInInsert);
  scrollToCursor();
}

// How far right the keys that only move the cursor take it: the cells shown, or the end of
// a text that is longer.
int FieldEditor::reach() const {
  return std::max(ShownCells(rules_, text_), fixed_text::TextEnd(text_));
}

// A cursor that typing took beyond the reach stays where it is until it moves left.
int FieldEditor::clamp(int cell) const { return std::clamp(cell, 0, std::max(reach(), cursor_)); }

void FieldEditor::moveTo(int cell) { cursor_ = anchor_ = clamp(cell); }

// The fewest cells of scrolling that show the cursor, and no blank cells at the right
// while text is hidden at the left.
void FieldEditor::scrollToCursor() {
  const int shown = ShownCells(rules_, text_);
  const int first = std::clamp(firstShown_, cursor_ - shown, cursor_);
  firstShown_ = std::max(0, std::min(first, std::max(fixed_text::TextEnd(text_), cursor_) - shown));
}

void FieldEditor::placeCursor(int cell) {
  moveTo(cell);
  scrollToCursor();
}

void FieldEditor::dragTo(int cell) {
  if (has(field_option::kSelection)) cursor_ = clamp(cell);
  scrollToCursor();
}

void FieldEditor::dropSelection() { anchor_ = cursor_; }

FieldEditor::Outcome FieldEditor::type(std::uint8_t character) {
  if (has(field_option::kUpperCase)) character = std::uint8_t(machine::UpperCase(char(character)));
  if (!rules_.allowed.empty() && rules_.allowed.find(char(character)) == std::string::npos) {
    return Outcome::kEditing;
  }
  removeSelection();
  if (!putCharacter(character)) return Outcome::kEditing;
  return has(field_option::kEndWhenFull) && cursor_ == length() ? Outcome::kFull
                                                                : Outcome::kEditing;
}

// Overwrites the cell under the cursor, or inserts in insert mode, and moves on.
bool FieldEditor::putCharacter(std::uint8_t character) {
  const char typed = char(character);
  if (insert_) {
    if (!fixed_text::Insert(text_, cursor_, std::string_view(&typed, 1))) return false;
  } else {
    if (cursor_ >= length()) return false;
    text_[cursor_] = typed;
  }
  cursor_ = anchor_ = cursor_ + 1;
  return true;
}

bool FieldEditor::removeSelection() {
  if (anchor_ == cursor_) return false;
  const int start = selectionStart();
  fixed_text::Remove(text_, start, selectionEnd() - start);
  moveTo(start);
  return true;
}

void FieldEditor::backspace() {
  dropSelection();
  if (cursor_ == 0) return;
  fixed_text::Remove(text_, cursor_ - 1, 1);
  moveTo(cursor_ - 1);
}

void FieldEditor::left() { moveTo(cursor_ - 1); }

void FieldEditor::right() { moveTo(cursor_ + 1); }

void FieldEditor::home() { moveTo(0); }

void FieldEditor::end() { moveTo(fixed_text::TextEnd(text_)); }

// Del: a selection goes to the cut text; without one the character under the cursor goes.
void FieldEditor::cutOrDelete() {
  if (anchor_ != cursor_) {
    const int start = selectionStart();
    cutText_ = text_.substr(start, std::min<std::size_t>(selectionEnd() - start, kMaxCutText));
    removeSelection();
  } else if (cursor_ < length()) {
    fixed_text::Remove(text_, cursor_, 1);
  }
}

// Ins: replaces a selection by a blank, or by the cut text when there is one; the cursor stays.
void FieldEditor::insertBlankOrPaste() {
  removeSelection();
  fixed_text::Insert(text_, cursor_, cutText_.empty() ? std::string_view(" ") : cutText_);
}

void FieldEditor::selectLeft() { cursor_ = clamp(cursor_ - 1); }

void FieldEditor::selectRight() { cursor_ = clamp(cursor_ + 1); }

void FieldEditor::toggleInsert() { insert_ = !insert_; }

}  // namespace screen
