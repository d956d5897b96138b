// A form of single-line-boxed fields on a fresh machine: window 1 from screen (1, 1) to
// (60, 20), fields of eight cells that by default keep their text in upper case, take the
// editing and selection keys and return when idle: field n has the prompt "Fn:" at
// interior (2, 3n - 1), so its first cell is interior column 6 (screen column 8, 1-based)
// on screen row 3n + 1. The buffers hold eight characters, or more for fields that scroll.
#pragma once

#include <string>
#include <vector>

#include "screen/kit/field_options.h"
#include "screen/kit/tests/kit_test_support.h"

namespace screen::testing {

class FormBench {
 public:
  static constexpr int kFirstCellColumn = 8;  // 1-based screen column
  static constexpr int kLength = 8;
  static constexpr std::uint16_t kOptions = field_option::kKeepText | field_option::kUpperCase |
                                            field_option::kEditingKeys | field_option::kSelection |
                                            field_option::kReturnWhenIdle;
  static int rowOf(int field) { return 3 * field + 1; }

  explicit FormBench(int fieldCount = 2, std::uint16_t options = kOptions,
                     std::size_t bufferLength = kLength)
      : buffers(std::size_t(fieldCount), std::string(bufferLength, ' ')) {
    kit.OpenWindow(1, 1, 60, 20, 0x02, 0x1F, "", save, window);
    kit.SetWindowAttr(window, 0x1B);
    kit.ClearWindow(window);
    begin(fieldCount, options);
  }

  // Gives fields 1, 2, ... these texts and defines every field again with the bench's
  // options, so that the form starts from them.
  void defineWithTexts(std::initializer_list<std::string> texts) {
    int number = 1;
    for (const std::string& text : texts) setText(number++, text);
    begin(int(buffers.size()), kOptions);
  }

  void begin(int fieldCount, std::uint16_t options) {
    kit.BeginForm(window, std::int16_t(fieldCount), 1);
    for (int field = 1; field <= fieldCount; ++field) {
      const FieldPrompt prompt{2, std::int16_t(3 * field - 1), "F" + std::to_string(field) + ":",
                               0x1B};
      kit.DefineTextField(std::int16_t(field), prompt, buffers[std::size_t(field - 1)],
                          {.options = options, .shownCells = kLength}, {1, 0x1B});
    }
  }

  // The buffer of field n, given as a text that is padded with blanks.
  void setText(int field, const std::string& text) {
    std::string& buffer = buffers[std::size_t(field - 1)];
    buffer = (text + std::string(buffer.size(), ' ')).substr(0, buffer.size());
  }
  const std::string& text(int field) const { return buffers[std::size_t(field - 1)]; }

  void edit() { result = kit.EditForm(); }

  // The attributes of field n's cells as a string of 'h' (highlighted, 0xB1) and '.' (0x1B).
  std::string highlight(int n) const {
    std::string marks;
    for (int cell = 0; cell < kLength; ++cell) {
      const std::uint8_t attribute = CellAt(m, kFirstCellColumn + cell, rowOf(n)).attribute;
      marks += attribute == 0xB1 ? 'h' : attribute == 0x1B ? '.' : '?';
    }
    return marks;
  }
  // The text cursor's cell within field n, or -1 when it is hidden or elsewhere.
  int cursorCell(int n) const {
    if (!m.video.cursorVisible() || m.video.cursorRow() != rowOf(n) - 1) return -1;
    return m.video.cursorColumn() - (kFirstCellColumn - 1);
  }

  machine::MemoryMachine m;
  WindowKit kit{m.machine};
  SaveArea save;
  std::int16_t window = 1;
  std::vector<std::string> buffers;  // never resized: the kit keeps pointers into it
  FormResult result{.key = -1};      // what the last edit() handed back
};

}  // namespace screen::testing
