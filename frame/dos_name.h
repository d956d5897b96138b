// DOS name rules on text alone: the length limits, the wildcard characters and the
// case-insensitive pattern match that directory searches use. Nothing here touches the disk.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace frame {

// The layer's names hold 1 to 64 characters; the window kit's query takes at most 63.
constexpr std::size_t kMaxNameLength = 64;
constexpr std::size_t kMaxQueryNameLength = 63;

bool IsDirectorySeparator(char c);
bool EqualIgnoringCase(std::string_view a, std::string_view b);
// The ASCII letters a to z turned into A to Z, as names are shown and typed; every other
// character stays as it is.
char UpperCase(char c);
std::string UpperCase(std::string text);

// Whether `name` matches `pattern` ignoring case: "*" stands for any run of characters,
// "?" for one character, and a pattern ending in ".*" also matches a name without a dot,
// as "*.*" does on DOS. A pattern without wildcards matches only its own spelling.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);

}  // namespace frame
