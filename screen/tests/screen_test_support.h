// Helpers of the tools' screen tests: the kit's test helpers, and golden files compared
// whole. Run the tests with VOC_UPDATE_GOLDEN=1 to rewrite the golden files from the results.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "screen/kit/tests/kit_test_support.h"

namespace screen::testing {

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

}  // namespace screen::testing
