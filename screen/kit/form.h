// The kit's record of a form: numbered text fields in one window, each editing a buffer the
// caller owns, the current field and, once the form has started, the current field's editor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screen/kit/field_editor.h"

namespace screen {

struct FormField {
  bool defined = false;
  int column = 0;  // interior position of the field's first cell
  int row = 0;
  FieldRules rules;
  std::string* buffer = nullptr;
};

struct Form {
  std::int16_t window = 0;
  std::vector<FormField> fields;  // field n at index n - 1; never resized after BeginForm
  int current = 1;
  bool started = false;
  std::optional<FieldEditor> editor;  // the current field's, once started and defined

  int count() const { return int(fields.size()); }
  FormField& field(int number) { return fields[std::size_t(number - 1)]; }
};

}  // namespace screen
