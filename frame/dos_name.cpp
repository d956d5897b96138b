// Case-insensitive comparison and DOS wildcard matching on plain text. Only ASCII letters fold,
// so names in UTF-8 keep every other byte as it is.
#include "frame/dos_name.h"

namespace frame {
namespace {

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameCharacter(char patternChar, char nameChar) {
  return patternChar == '?' || FoldCase(patternChar) == FoldCase(nameChar);
}

// Glob matching with one remembered "*": on a mismatch the last "*" takes one more character.
bool MatchesGlob(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() && SameCharacter(pattern[p], name[n])) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool IsDirectorySeparator(char c) { return c == '/' || c == '\\'; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
  if (MatchesGlob(pattern, name)) return true;
  bool anyExtension = pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*";
  return anyExtension && name.find('.') == std::string_view::npos &&
         MatchesGlob(pattern.substr(0, pattern.size() - 2), name);
}

}  // namespace frame
