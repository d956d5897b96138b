// A tool's look of the tests' own, for the screen's and the main sequence's tests, which
// serve any tool and so are tested with none of the real ones.
#pragma once

#include "screen/tool_look.h"

namespace screen::testing {

inline constexpr Label kTestProgressLabel{{2, 8}, "Progress:"};
inline constexpr Label kTestLabels[] = {kTestProgressLabel};

inline constexpr ToolLook kTestLook{
    .title = "Test Tool V. 9",
    .layout = {.main = {8, 8, 58, 21},
               .titleBox = {4, 4, 33, 8},
               .labels = kTestLabels,
               .deletedColumn = 30},
    .keepPrompt = {"Keep {}? (Y/N)   ", "{} Deleted."},
};

}  // namespace screen::testing
