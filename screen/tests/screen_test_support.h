// Helpers shared by the screen tests: a memory machine with a kit on it, 1-based screen
// cells (the way the layout is written down), and golden files compared whole.
// Run the tests with VOC_UPDATE_GOLDEN=1 to rewrite the golden files from the results.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "machine/cp437.h"
#include "machine/memory/memory_machine.h"
#include "screen/window_kit.h"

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

inline std::string GoldenPath(const std::string& name) {
  return std::string(SCREEN_GOLDEN_DIR) + "/" + name;
}

inline void ExpectGolden(const std::string& actual, const std::string& name) {
  if (std::getenv("VOC_UPDATE_GOLDEN")) std::ofstream(GoldenPath(name)) << actual;
  std::ifstream file(GoldenPath(name));
  ASSERT_TRUE(file) << "missing golden file " << name;
  std::stringstream expected;
  expected << file.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "golden file " << name;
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
