// DAWDLE's screen layout: its windows and the labels of its status lines, whose values
// the run writes one blank after them.
#pragma once

#include "screen/tool_layout.h"

namespace slowdown {

inline constexpr screen::Label kSampleRateLabel{{2, 8}, "Sample Rate:"};
inline constexpr screen::Label kFileLengthLabel{{2, 9}, "File Length:"};
inline constexpr screen::Label kBytesReadLabel{{3, 10}, "Bytes Read:"};
inline constexpr screen::Label kDawdleLabels[] = {kSampleRateLabel, kFileLengthLabel,
                                                  kBytesReadLabel};

inline constexpr screen::ToolLayout kDawdleLayout{
    .main = {8, 8, 58, 21},
    .titleBox = {4, 4, 33, 8},
    .labels = kDawdleLabels,
    .deletedColumn = 30,
};

}  // namespace slowdown
