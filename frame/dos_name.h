// DOS name rules on text alone: the length limits, the wildcard characters and the
// case-insensitive pattern match that directory searches use. Nothing here touches the disk.
#pragma once

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

namespace frame {

// The layer's names, and the window kit's query, take 1 character up to the longest path
// the system takes (its path limit counts the closing zero byte).
constexpr std::size_t kMaxNameLength = PATH_MAX - 1;

bool IsDirectorySeparator(char c);
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// Whether `name` matches `pattern` ignoring case: "*" stands for any run of characters,
// "?" for one character, and a pattern ending in ".*" also matches a name without a dot,
// as "*.*" does on DOS. A pattern without wildcards matches only its own spelling.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);

}  // namespace frame
