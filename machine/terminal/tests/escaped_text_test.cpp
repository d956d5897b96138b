// Text for standard error: every byte that could act on a terminal shown escaped, every
// printable character kept, in UTF-8 and in 8-bit locales.
#include "machine/terminal/escaped_text.h"

#include <gtest/gtest.h>

namespace machine {
namespace {

TEST(EscapedText, ShowsControlBytesEscapedAndKeepsPrintableText) {
  struct Case {
    std::string text;
    bool utf8;
    std::string shown;
  };
  const Case cases[] = {
      {"Cannot open OUT.VOC: Permission denied", true, "Cannot open OUT.VOC: Permission denied"},
      {"\x1b]2;PWNED\a\x1b[5m.voc", true, "\\e]2;PWNED\\x07\\e[5m.voc"},
      {"two\nlines\r\ttab\x7f", true, "two\\nlines\\r\\ttab\\x7F"},
      {std::string("nul\0byte", 8), true, "nul\\x00byte"},
      {"caf\xc3\xa9 \xe2\x94\x80 \xf0\x9f\x8e\xb5", true,
       "caf\xc3\xa9 \xe2\x94\x80 \xf0\x9f\x8e\xb5"},
      {"csi \xc2\x9b"
       "31m, nel \xc2\x85",
       true, "csi \\xC2\\x9B31m, nel \\xC2\\x85"},
      {"lone \x9b, cut \xc3, bad \xff\xfe", true, "lone \\x9B, cut \\xC3, bad \\xFF\\xFE"},
      {"latin \xe9, csi \x9b"
       "2J",
       false, "latin \xe9, csi \\x9B2J"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapedText(c.text, c.utf8), c.shown) << c.shown;
  }
}

}  // namespace
}  // namespace machine
