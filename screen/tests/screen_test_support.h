// Helpers of the screen tests: the kit's test helpers, golden files compared whole, and the
// golden screens of a tool's look (in tests/golden/, which the end-to-end tests read too).
// Run the tests with VOC_UPDATE_GOLDEN=1 to rewrite the golden files from the results.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "machine/memory/memory_machine.h"
#include "screen/file_name_form.h"
#include "screen/kit/tests/kit_test_support.h"
#include "screen/tool_screen.h"

namespace screen::testing {

inline std::string GoldenPath(const std::string& name) {
  return std::string(VOC_GOLDEN_DIR) + "/" + name;
}

inline void ExpectGolden(const std::string& actual, const std::string& name) {
  if (std::getenv("VOC_UPDATE_GOLDEN")) std::ofstream(GoldenPath(name)) << actual;
  std::ifstream file(GoldenPath(name));
  ASSERT_TRUE(file) << "missing golden file " << name;
  std::stringstream expected;
  expected << file.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "golden file " << name;
}

// The snapshot's characters and attributes are the golden files `golden`.txt and
// `golden`_attributes.txt.
inline void ExpectGoldenSnapshot(const Snapshot& shot, const std::string& golden) {
  ExpectGolden(shot.characters, golden + ".txt");
  ExpectGolden(shot.attributes, golden + "_attributes.txt");
}

// A fresh machine (blank or patterned) with a tool's screen set up.
struct ToolBench {
  ToolBench(const ToolLook& look, bool patterned) {
    if (patterned) m.fillScreenWithPattern();
    before = TakeSnapshot(m);
    SetUpScreen(kit, look, windows);
  }
  // The file-name form's first drawing with both names empty.
  void drawEmptyForm() { BeginNameForm(kit, windows.main, source, target); }

  machine::MemoryMachine m;
  Snapshot before;
  WindowKit kit{m.machine};
  ToolWindows windows;
  std::string source = std::string(kNameFieldCells, ' ');
  std::string target = std::string(kNameFieldCells, ' ');
};

// The characters drawn on a blank screen and the attributes drawn over a patterned one,
// after the set-up and the first drawing of the file-name form with both names empty, are
// the golden files `golden`.txt and `golden`_attributes.txt.
inline void ExpectGoldenScreens(const ToolLook& look, const std::string& golden) {
  ToolBench blank(look, false);
  blank.drawEmptyForm();
  ExpectGolden(blank.m.screenText(), golden + ".txt");
  ToolBench patterned(look, true);
  patterned.drawEmptyForm();
  ExpectGolden(patterned.m.screenAttributes(), golden + "_attributes.txt");
}

}  // namespace screen::testing
