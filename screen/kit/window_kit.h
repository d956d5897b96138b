// The window kit: numbered windows on the text screen (borders, drop shadows, an opening
// animation), text output that wraps and scrolls inside a window, data-entry forms and
// single-line entry. It writes only into the machine's video memory (and its text cursor,
// shown at the editing position while a field or line is edited) and reads only the
// keyboard, the mouse and the clock.
//
// Windows are passed by number and every result is returned. OpenWindow gives the number
// it opened the window under; the other window operations give kOk. An operation that
// fails gives a negative code and leaves the screen as it was: -1 no free or invalid
// window number, -2 number already in use, -3 window not open, -6 rectangle or position off
// the screen, off the window or inverted. InputLine and EditForm hand back one result each.
//
// The kit keeps pointers to the save area of every open window until it is closed, and to
// the buffers of the form's fields until the next BeginForm.
//
// Beyond fixed window numbers and fields that are ended by a key, the kit offers: window
// number 0, which opens the window under the lowest free number; display modes 2 to 5,
// all alike; fields that end themselves when a character fills their last cell
// (field_option::kEndWhenFull: EditForm's done 1, InputLine's LineEnding::kFull); fields
// that start in insert mode (kStartInInsert); lines and fields that show fewer cells than
// their buffer holds (FieldRules::shownCells); and one more key of the caller's choice that
// ends a field's edit and is handed back like a function key (FieldRules::exitKey).
//
// The operations keep the PascalCase names their callers know them by; every other member
// function is camelCase and every free function PascalCase.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "machine/machine.h"
#include "screen/kit/entry_results.h"
#include "screen/kit/field_definition.h"
#include "screen/kit/field_options.h"
#include "screen/kit/field_view.h"
#include "screen/kit/form.h"
#include "screen/kit/save_area.h"
#include "screen/kit/window.h"

namespace screen {

class WindowKit {
 public:
  static constexpr int kMaxWindows = 16;
  static constexpr std::int16_t kOk = 0;
  static constexpr std::int16_t kNoFreeOrInvalidNumber = -1;
  static constexpr std::int16_t kNumberInUse = -2;
  static constexpr std::int16_t kWindowNotOpen = -3;
  static constexpr std::int16_t kOffTheScreen = -6;
  static constexpr std::int16_t kUndefinedField = -13;  // EditForm's done
  static constexpr std::int16_t kUnknownMode = -1;      // InitScreen's

  explicit WindowKit(machine::Machine& machine);

  // Accepts display modes 2 to 5 (kOk) and forgets every window and form; else kUnknownMode.
  std::int16_t InitScreen(std::int16_t mode);
  // A 1-based screen rectangle, border included; window 0 asks for the lowest free number.
  // borderCode combines the border_code bits. Gives the number the window is open under.
  std::int16_t OpenWindow(std::int16_t left, std::int16_t top, std::int16_t right,
                          std::int16_t bottom, std::int16_t borderCode, std::int16_t attribute,
                          const std::string& title, SaveArea& saveArea, std::int16_t window);
  std::int16_t SetWindowAttr(std::int16_t window, std::int16_t attribute);
  std::int16_t ClearWindow(std::int16_t window);
  // Writes from the 0-based interior position; attribute 0 is the window's text attribute.
  std::int16_t PrintAt(std::int16_t window, std::int16_t column, std::int16_t row,
                       std::int16_t attribute, const std::string& text);
  std::int16_t CloseWindow(std::int16_t window);
  std::int16_t LocateCursor(std::int16_t window, std::int16_t column, std::int16_t row);
  // Edits the buffer as a field with these rules at the window's cursor until a key ends
  // the line, waiting with the keyboard's idleForKey when no key is pending; InputExhausted
  // and Interrupted from the keyboard propagate. The cursor starts on the 0-based cell
  // cursorPosition.
  LineResult InputLine(std::int16_t window, std::string& buffer, const FieldRules& rules,
                       std::int16_t cursorPosition);
  std::int16_t BeginForm(std::int16_t window, std::int16_t fieldCount, std::int16_t firstField);
  // Draws the prompt, then the field one blank after it in its box. The kit keeps a pointer
  // to `buffer` and edits it in place, with a copy of the rules, until the next BeginForm.
  // A field that is not in the form, or a form whose window is closed, is left undefined.
  void DefineTextField(std::int16_t field, const FieldPrompt& prompt, std::string& buffer,
                       const FieldRules& rules, const FieldBox& box);
  // Returns as soon as no keystroke is pending (for fields with kReturnWhenIdle; other fields
  // wait for keys); key 0 then.
  FormResult EditForm();
  void SetCurrentField(std::int16_t field);

 private:
  using MouseHandler = std::function<void(const machine::MouseEvent&, MouseGesture)>;

  // The open window of that number, or nullptr.
  Window* openWindow(std::int16_t number);
  // Why a number that is not an open window's is refused.
  static std::int16_t refusalOf(std::int16_t number);
  // The number to open under, or the negative code that refuses the one asked for.
  std::int16_t claimNumber(std::int16_t asked) const;
  void playOpening(const Window& window);
  void drawWindow(const Window& window, const std::string& title);
  void writeFlowing(const Window& window, int column, int row, std::uint8_t attribute,
                    const std::string& text);

  // Hands pending mouse reports to the handler, then takes the next key; with `wait` it
  // idles until one arrives, otherwise it gives nullopt when none is pending.
  std::optional<machine::KeyCode> nextKey(const MouseHandler& onMouse, bool wait);
  LineResult editLine(FieldEditor& editor, const FieldPlace& place, const Window& window);

  Window* formWindow();
  FieldPlace placeOf(const FormField& field, const Window& window) const;
  bool currentFieldReady();
  void activateField(int number);
  void redrawCurrentField();
  void showFormCursor();
  FormResult editCurrentField();
  bool moveBetweenFields(machine::KeyCode key);
  int finishEdit(int key);
  int endingKey(int key);
  void onFormMouse(const machine::MouseEvent& event, MouseGesture gesture);
  int fieldUnder(const machine::MouseEvent& event);

  machine::Machine& machine_;
  std::array<std::optional<Window>, kMaxWindows> windows_;
  std::optional<Form> form_;
  std::string cutText_;
  bool mouseButtonDown_ = false;
  // The press that made another field current, while its button is held and the mouse has
  // not left its cell: a release there leaves the activation as it is, a drag selects from it.
  std::optional<machine::MouseEvent> activatingPress_;
};

}  // namespace screen
