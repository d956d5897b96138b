// DOS pattern matching as directory searches use it.
#include <gtest/gtest.h>

#include "frame/dos_name.h"

namespace frame {
namespace {

TEST(MatchesDosPattern, MatchesWildcardsAndPlainNamesIgnoringCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // Traced: "?" stands for exactly one character; "*" can back off ("*AB" matches "aab"); "*.*"
  // matches "README" with no dot; a leading dot is an ordinary character; no extension is implied
  // ("SONG" misses song.voc); the empty pattern matches no name.
  for (Case c : {Case{"SONG.VOC", "song.voc", true},
                 {"SONG.VOC", "song.voc.bak", false},
                 {"SONG", "song.voc", false},
                 {"*.VOC", "song.voc", true},
                 {"*.VOC", "song.wav", false},
                 {"*.voc", ".hidden.voc", true},
                 {"S?NG.VOC", "Sung.Voc", true},
                 {"S?NG.VOC", "sng.voc", false},
                 {"?", "ab", false},
                 {"*", "anything at all", true},
                 {"*.*", "README", true},
                 {"READ*.*", "README", true},
                 {"*.*", "a.b.c", true},
                 {"A*B*C", "aXXbYYc", true},
                 {"A*B*C", "aXXbYY", false},
                 {"*AB", "aab", true},
                 {"", "a", false}}) {
    EXPECT_EQ(MatchesDosPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

}  // namespace
}  // namespace frame
