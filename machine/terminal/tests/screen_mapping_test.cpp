// How cells map to the terminal: attributes to terminal colours (the PC and terminal colour
// orders differ, bit 7 is a bright background) and code page 437 to Unicode or, outside a
// UTF-8 locale, to ASCII frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/terminal/glyphs.h"
#include "machine/terminal/pc_colours.h"

namespace machine {
namespace {

TEST(PcColours, AttributesOnSixteenAndEightColourTerminals) {
  struct Case {
    std::uint8_t attribute;
    int colourCount;
    TerminalColours expected;
  };
  const std::vector<Case> cases = {
      {0x1F, 256, {15, 4, false}},  // bright white on blue: the frames
      {0x1B, 16, {14, 4, false}},   // bright cyan on blue: the text
      {0xB1, 256, {4, 14, false}},  // blue on bright cyan: bit 7 brightens the background
      {0x08, 256, {8, 0, false}},   // dark grey on black: the shadows
      {0x07, 256, {7, 0, false}},
      {0x46, 16, {3, 1, false}},    // brown on red
      {0x5E, 16, {11, 5, false}},   // yellow on magenta
      {0x1F, 8, {7, 4, true}},      // eight colours: a bright foreground is bold
      {0xB1, 8, {4, 6, false}},     // and a bright background loses its brightness
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalColoursOf(c.attribute, c.colourCount), c.expected)
        << std::hex << int(c.attribute) << " with " << std::dec << c.colourCount;
  }
}

std::wstring GlyphsOf(const GlyphTable& table, const std::string& cp437) {
  std::wstring text;
  for (unsigned char character : cp437) text += table.glyph(character);
  return text;
}

TEST(Glyphs, UnicodeInAUtf8Locale) {
  GlyphTable table(true);
  EXPECT_EQ(GlyphsOf(table, "\xC9\xCD\xBB\xBA\xC8\xBC"), L"╔═╗║╚╝");
  EXPECT_EQ(GlyphsOf(table, "\xDA\xC4\xBF\xB3\xC0\xD9"), L"┌─┐│└┘");
  EXPECT_EQ(GlyphsOf(table, std::string("\x00\x18\xB0\xDB\x82 A", 7)), L" ↑░█é A");
}

TEST(Glyphs, AsciiFramesOtherwise) {
  GlyphTable table(false);
  EXPECT_EQ(GlyphsOf(table, "\xC9\xCD\xBB\xBA\xC8\xBC"), L"+=+|++");
  EXPECT_EQ(GlyphsOf(table, "\xDA\xC4\xBF\xB3\xC0\xD9\xC5\xCE"), L"+-+|++++");
  EXPECT_EQ(GlyphsOf(table, std::string("\x00\xB0\xB1\xB2\xDB\xDF\xFF", 7)), L" ##### ");
  EXPECT_EQ(GlyphsOf(table, "Az~\x18\x82\xE0"), L"Az~???");
}

}  // namespace
}  // namespace machine
