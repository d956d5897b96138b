// File names between UTF-8 and the code page 437 text of a field.
#include "screen/name_text.h"

#include <gtest/gtest.h>

namespace screen {
namespace {

TEST(NameText, ShowsWhatTheCodePageHasAndGivesTheSameNameBack) {
  struct Case {
    std::string name;
    std::string field;
  };
  for (const Case& c : {Case{"SONG.VOC", "SONG.VOC"},
                        {"CAF\xc3\xa9.VOC", "CAF\x82.VOC"},
                        {"\xc3\x89T\xc3\x89 \xc2\xbd", "\x90T\x90 \xab"},
                        {"A\tB", "A\tB"},
                        {"\xe2\x8c\x82", "\x7f"},     // the house, code 127
                        {"\xe2\x96\x91", "\xb0"}}) {  // a shade, code 176
    EXPECT_EQ(FieldTextOfName(c.name), c.field) << c.name;
    EXPECT_EQ(NameOfFieldText(c.field), c.name) << c.name;
  }
}

// Characters the code page lacks, those it has only among the control codes (which stand
// for themselves in a name), and bytes that are not UTF-8 show as "?".
TEST(NameText, ShowsAQuestionMarkForWhatItCannotGiveBack) {
  struct Case {
    std::string name;
    std::string field;
  };
  for (const Case& c : {Case{"\xe6\x97\xa5\xe6\x9c\xac.VOC", "??.VOC"},
                        {"\xe2\x82\xac", "?"},  // the euro sign
                        {"\xe2\x98\xba", "?"},  // the smiling face, code 1
                        {"\x7f", "?"},          // DEL, which is not the house
                        {"\xff.VOC", "?.VOC"},  // not UTF-8
                        {"A\xc3", "A?"},        // ends inside a character
                        {"\xc3(", "?("}}) {     // a lead byte without its continuation
    EXPECT_EQ(FieldTextOfName(c.name), c.field) << c.field;
  }
}

}  // namespace
}  // namespace screen
