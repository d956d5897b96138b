// What the kit's two editing operations hand back, each as one value: InputLine how its
// line ended, EditForm where the form's editing stopped.
#pragma once

#include <cstdint>

namespace screen {

enum class LineEnding : std::int16_t {
  kByKey = 1,  // a key that ends the line was pressed
  kFull = 2,   // a character filled the last cell of a field that ends itself when full
};

struct LineResult {
  std::int16_t status = 0;  // 0, or the code of a window that is not open (nothing edited)
  int key = 0;              // the ending key (machine::KeyResult); 0 when the field ended full
  LineEnding ending = LineEnding::kByKey;
  std::int16_t cursor = 0;  // the cell the cursor ended on
};

struct FormResult {
  std::int16_t field = 0;  // the current field
  // 1 when a field that ends itself when full was filled, -13 when the current field is
  // not defined (or there is no form), else 0.
  std::int16_t done = 0;
  // 0 when no key was pending or Tab or Shift+Tab moved to another field, else the key
  // that ended the edit (machine::KeyResult: 13 Enter, 27 ESC, 0x3B00 F1, ...).
  int key = 0;
};

}  // namespace screen
