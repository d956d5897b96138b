// Helpers for tests of the window kit and of the screens built on it: a memory machine
// with a kit on it, 1-based screen cells (the way screens are written down), and whole
// screens compared before and after.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "machine/cp437.h"
#include "machine/memory/memory_machine.h"
#include "screen/kit/window_kit.h"

namespace screen::testing {

// The screen cell at 1-based column and row.
inline const machine::Cell& CellAt(const machine::MemoryMachine& m, int column, int row) {
  return m.video.at(column - 1, row - 1);
}

// The characters of 1-based row `row` from column `first` to `last`, as UTF-8.
inline std::string RowText(const machine::MemoryMachine& m, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    text += machine::Cp437ToUtf8(CellAt(m, column, row).character);
  }
  return text;
}

struct Snapshot {
  std::string characters;
  std::string attributes;
  bool operator==(const Snapshot&) const = default;
};

inline Snapshot TakeSnapshot(const machine::MemoryMachine& m) {
  return {m.screenText(), m.screenAttributes()};
}

class KitTest : public ::testing::Test {
 protected:
  machine::MemoryMachine m;
  WindowKit kit{m.machine};
};

}  // namespace screen::testing
