// REPRISE's screen layout: its windows and the labels of its status lines. The two entry
// fields and every value stand one blank after their labels.
#pragma once

#include "screen/tool_layout.h"

namespace delay {

inline constexpr screen::Label kDelayLabel{{2, 8}, "Delay Milliseconds:"};
inline constexpr screen::Label kMixtureLabel{{7, 9}, "Delay Mixture:"};
inline constexpr screen::Label kFileSizeLabel{{11, 10}, "File Size:"};
inline constexpr screen::Label kCompletedLabel{{11, 11}, "Completed:"};
inline constexpr screen::Label kRepriseLabels[] = {kDelayLabel, kMixtureLabel, kFileSizeLabel,
                                                   kCompletedLabel};

inline constexpr screen::ToolLayout kRepriseLayout{
    .main = {8, 8, 58, 22},
    .titleBox = {5, 4, 34, 8},
    .labels = kRepriseLabels,
    .deletedColumn = screen::kExitHintColumn,
};

}  // namespace delay
