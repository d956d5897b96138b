// Forms: BeginForm forgets the old fields, DefineTextField draws a field's prompt, box and
// text, EditForm activates the current field on its first call and feeds it keys and mouse
// reports. Tab and Shift+Tab move between fields (wrapping round) and ESC ends the edit,
// before the field editor sees them. Activating a field redraws the one that stops being
// current without its highlight.
#include <algorithm>
#include <utility>

#include "screen/kit/painter.h"
#include "screen/kit/window_kit.h"

namespace screen {

namespace key_result = machine::key_result;

Window* WindowKit::formWindow() { return form_ ? openWindow(form_->window) : nullptr; }

FieldPlace WindowKit::placeOf(const FormField& field, const Window& window) const {
  return PlaceInInterior(window.interior(), field.column, field.row,
                         ShownCells(field.rules, *field.buffer));
}

std::int16_t WindowKit::BeginForm(std::int16_t window, std::int16_t fieldCount,
                                  std::int16_t firstField) {
  form_.reset();
  if (!openWindow(window)) return refusalOf(window);
  form_.emplace();
  form_->window = window;
  form_->fields.resize(std::size_t(std::max<int>(fieldCount, 0)));
  form_->current = firstField >= 1 && firstField <= fieldCount ? firstField : 1;
  return kOk;
}

void WindowKit::DefineTextField(std::int16_t field, const FieldPrompt& prompt, std::string& buffer,
                                const FieldRules& rules, const FieldBox& box) {
  Window* window = formWindow();
  if (!window || field < 1 || field > form_->count()) return;
  if (field == form_->current) form_->editor.reset();  // it may edit the old buffer
  FormField& defined = form_->field(field);
  defined = {true, prompt.column + int(prompt.text.size()) + 1, prompt.row, rules, &buffer};
  PrepareFieldText(buffer, rules.options);
  const Rect interior = window->interior();
  Painter painter(machine_.video, interior);
  painter.text(interior.left + prompt.column, interior.top + prompt.row, prompt.text + " ",
               std::uint8_t(prompt.attribute));
  const FieldPlace place = placeOf(defined, *window);
  if (const BorderGlyphs* glyphs = BorderGlyphsFor(box.style)) {
    const Rect outline{place.column - 1, place.row - 1, place.column + place.length + 1,
                       place.row + 1};
    painter.border(outline, *glyphs, std::uint8_t(box.attribute));
  }
  DrawField(painter, place, buffer, window->textAttribute);
}

bool WindowKit::currentFieldReady() {
  return formWindow() && form_->current >= 1 && form_->current <= form_->count() &&
         form_->field(form_->current).defined;
}

FormResult WindowKit::EditForm() {
  if (!currentFieldReady()) {
    return {.field = std::int16_t(form_ ? form_->current : 0), .done = kUndefinedField};
  }
  form_->started = true;
  if (!form_->editor) activateField(form_->current);
  FormResult result = editCurrentField();
  result.field = std::int16_t(form_->current);
  return result;
}

void WindowKit::SetCurrentField(std::int16_t field) {
  if (!form_ || field <= 0 || field == form_->current) return;
  const int target = field > form_->count() ? 1 : field;
  if (!form_->started) {
    form_->current = target;
  } else if (target != form_->current) {
    activateField(target);
  }
}

// Redraws the field that stops being current plainly, then makes `number` current with
// its cursor after its text and that text selected.
void WindowKit::activateField(int number) {
  if (form_->editor) {
    const FormField& old = form_->field(form_->current);
    const Window& window = *formWindow();
    Painter painter(machine_.video, window.interior());
    DrawField(painter, placeOf(old, window), *old.buffer, window.textAttribute);
    form_->editor.reset();
  }
  form_->current = number;
  FormField& field = form_->field(number);
  if (!field.defined) return;
  form_->editor.emplace(*field.buffer, field.rules, cutText_);
  form_->editor->activate();
  redrawCurrentField();
}

void WindowKit::redrawCurrentField() {
  const Window& window = *formWindow();
  Painter painter(machine_.video, window.interior());
  DrawField(painter, placeOf(form_->field(form_->current), window), *form_->editor,
            window.textAttribute);
}

void WindowKit::showFormCursor() {
  if (!form_->editor) {
    machine_.video.setCursorVisible(false);
    return;
  }
  ShowFieldCursor(machine_.video, placeOf(form_->field(form_->current), *formWindow()),
                  *form_->editor);
}

// Edits until no key is pending (fields that return when idle) or a key ends the edit;
// gives EditForm's done and key.
FormResult WindowKit::editCurrentField() {
  showFormCursor();
  const bool wait = !(form_->field(form_->current).rules.options & field_option::kReturnWhenIdle);
  const MouseHandler onMouse = [this](const machine::MouseEvent& event, MouseGesture gesture) {
    onFormMouse(event, gesture);
  };
  while (const std::optional<machine::KeyCode> key = nextKey(onMouse, wait)) {
    if (moveBetweenFields(*key)) return {};
    if (machine::KeyResult(*key) == key_result::kEscape) {
      return {.key = finishEdit(key_result::kEscape)};
    }
    const FieldEditor::Outcome outcome = form_->editor->applyKey(*key);
    redrawCurrentField();
    showFormCursor();
    if (outcome == FieldEditor::Outcome::kFull) return {.done = 1, .key = finishEdit(0)};
    if (outcome == FieldEditor::Outcome::kEnded) {
      return {.key = endingKey(machine::KeyResult(*key))};
    }
  }
  return {};
}

// Enter ends the editing of the field; the other ending keys (function keys, Up, Down, ...)
// only hand their code to the caller, who goes on editing the field as it was, its
// selection included.
int WindowKit::endingKey(int key) {
  if (key == key_result::kEnter) return finishEdit(key);
  machine_.video.setCursorVisible(false);
  return key;
}

bool WindowKit::moveBetweenFields(machine::KeyCode key) {
  const int code = machine::KeyResult(key);
  if (code != key_result::kTab && code != key_result::kShiftTab) return false;
  const int count = form_->count();
  const int current = form_->current;
  activateField(code == key_result::kTab ? current % count + 1 : (current + count - 2) % count + 1);
  showFormCursor();
  return true;
}

// The edit has ended: the selection goes, the text cursor is hidden.
int WindowKit::finishEdit(int key) {
  form_->editor->dropSelection();
  redrawCurrentField();
  machine_.video.setCursorVisible(false);
  return key;
}

// A press in another field makes it current as Tab does, its whole text selected; a drag
// from that press then selects what it covers, as in the current field.
void WindowKit::onFormMouse(const machine::MouseEvent& event, MouseGesture gesture) {
  if (gesture == MouseGesture::kPress) {
    const int target = fieldUnder(event);
    if (target != 0 && target != form_->current) {
      activateField(target);
      showFormCursor();
      activatingPress_ = event;
      return;
    }
  }
  if (!form_->editor) return;
  const FieldPlace place = placeOf(form_->field(form_->current), *formWindow());
  if (activatingPress_) {
    const bool moved =
        event.column != activatingPress_->column || event.row != activatingPress_->row;
    if (!moved) {
      if (!event.leftDown) activatingPress_.reset();
      return;
    }
    ApplyMouse(*form_->editor, place, *std::exchange(activatingPress_, std::nullopt),
               MouseGesture::kPress);
  }
  ApplyMouse(*form_->editor, place, event, gesture);
  redrawCurrentField();
  showFormCursor();
}

// The number of the defined field under the mouse, or 0.
int WindowKit::fieldUnder(const machine::MouseEvent& event) {
  const Window& window = *formWindow();
  for (int number = 1; number <= form_->count(); ++number) {
    const FormField& field = form_->field(number);
    if (field.defined && placeOf(field, window).cellAt(event) >= 0) return number;
  }
  return 0;
}

}  // namespace screen
