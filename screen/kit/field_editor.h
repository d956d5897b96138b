// The one field editor behind forms and single-line entry. It edits a caller's buffer of
// fixed length in place and keeps the cursor (0 to length: the cell after the last is the
// spare place), the selection (between an anchor and the cursor), the insert mode, the
// first position shown and a reference to the kit's cut text. Keys are looked up in one
// table of key -> action; the field's option bits decide which actions are active, an
// inactive one does nothing. It draws nothing: the kit shows the buffer and the selection
// after every change.
//
// A field may show fewer cells than its buffer holds: the cells shown then scroll with the
// cursor. The cursor moves freely within the cells of the first showing and beyond them up
// to the end of the text; typing moves it on by one up to the end of the buffer. A text
// that fits the cells shown is edited exactly as in a buffer of that length, except that
// typing and inserting go on into the rest of the buffer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "machine/keys.h"
#include "machine/video_memory.h"

namespace screen {

struct FieldRules {
  std::uint16_t options = 0;  // field_option bits
  int exitKey = 0;            // one more key (its KeyResult) that ends the edit; 0 for none
  std::string allowed{};      // the characters taken; empty takes every code from 32 up
  int shownCells = 0;         // the cells shown at once; 0 shows the whole buffer
};

// The cells a field with these rules shows of the buffer.
int ShownCells(const FieldRules& rules, const std::string& buffer);

// Blanks the buffer unless the options keep its text.
void PrepareFieldText(std::string& buffer, std::uint16_t options);

class FieldEditor {
 public:
  static constexpr std::size_t kMaxCutText = 600;
  enum class Outcome { kEditing, kEnded, kFull };

  FieldEditor(std::string& text, const FieldRules& rules, std::string& cutText);

  // The field becomes current: the cursor right after its text, the text up to it selected.
  void activate();
  void placeCursor(int cell);
  // Moves the cursor and extends the selection, as a mouse drag does.
  void dragTo(int cell);
  void dropSelection();
  // kEnded for a key that ends the edit, kFull when a typed character filled a field that
  // ends itself when full, kEditing otherwise.
  Outcome applyKey(machine::KeyCode key);

  const std::string& text() const { return text_; }
  int length() const { return int(text_.size()); }
  int cursor() const { return cursor_; }
  int selectionStart() const { return std::min(anchor_, cursor_); }
  int selectionEnd() const { return std::max(anchor_, cursor_); }
  // The text cursor that tells the mode: a block while typing inserts, else the normal one.
  machine::CursorShape cursorShape() const {
    return insert_ ? machine::CursorShape::kBlock : machine::CursorShape::kNormal;
  }
  // The buffer position that the field's first cell shows.
  int firstShown() const { return firstShown_; }

 private:
  struct Binding {
    machine::KeyCode key;  // any key with the same KeyResult takes the action
    void (FieldEditor::*action)();
    std::uint16_t option;  // the option bit that makes the action active; 0 always active
  };
  static const Binding* findBinding(int key);

  bool has(std::uint16_t option) const { return (rules_.options & option) == option; }
  int reach() const;
  int clamp(int cell) const;
  void moveTo(int cell);
  void scrollToCursor();
  Outcome edit(machine::KeyCode key);
  Outcome type(std::uint8_t character);
  bool putCharacter(std::uint8_t character);
  bool removeSelection();

  void backspace();
  void left();
  void right();
  void home();
  void end();
  void cutOrDelete();
  void insertBlankOrPaste();
  void selectLeft();
  void selectRight();
  void toggleInsert();

  std::string& text_;
  const FieldRules& rules_;
  std::string& cutText_;
  int cursor_ = 0;
  int anchor_ = 0;  // equal to the cursor when nothing is selected
  bool insert_ = false;
  int firstShown_ = 0;
};

}  // namespace screen
