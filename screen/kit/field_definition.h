// What DefineTextField draws around a form's field: the prompt before it, after which the
// field begins one blank further on, and the box around it.
#pragma once

#include <cstdint>
#include <string>

namespace screen {

// The prompt's text at interior (column, row) in its attribute.
struct FieldPrompt {
  std::int16_t column = 0;
  std::int16_t row = 0;
  std::string text{};
  std::int16_t attribute = 0;
};

// The box around the field's cells and its spare cell: a border style (border_code's
// style bits; 0 draws no box) in its attribute.
struct FieldBox {
  std::int16_t style = 0;
  std::int16_t attribute = 0;
};

}  // namespace screen
