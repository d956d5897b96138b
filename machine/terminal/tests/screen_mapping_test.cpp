// How cells map to the terminal: attributes to terminal colours (the PC and terminal colour
// orders differ, bit 7 is a bright background; 256 and 24-bit colour take the PC's own
// values), how many colours a terminal gets, and code page 437 to Unicode or, outside a
// UTF-8 locale, to the line-drawing set or ASCII frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/terminal/colour_depth.h"
#include "machine/terminal/glyphs.h"
#include "machine/terminal/pc_colours.h"

namespace machine {
namespace {

TEST(PcColours, AttributesOnSixteenAndEightColourTerminals) {
  struct Case {
    std::uint8_t attribute;
    ColourDepth depth;
    TerminalColours expected;
  };
  constexpr ColourDepth k16 = ColourDepth::kSixteen;
  constexpr ColourDepth k8 = ColourDepth::kEight;
  const std::vector<Case> cases = {
      {0x1F, k16, {15, 4, false}},  // bright white on blue: the frames
      {0x1B, k16, {14, 4, false}},  // bright cyan on blue: the text
      {0xB1, k16, {4, 14, false}},  // blue on bright cyan: bit 7 brightens the background
      {0x08, k16, {8, 0, false}},   // dark grey on black: the shadows
      {0x07, k16, {7, 0, false}},
      {0x46, k16, {3, 1, false}},                  // brown on red
      {0x5E, k16, {11, 5, false}},                 // yellow on magenta
      {0x1F, k8, {7, 4, true}},                    // eight colours: a bright foreground is bold
      {0xB1, k8, {4, 6, false}},                   // and a bright background loses its brightness
      {0x1F, ColourDepth::kNone, {-1, -1, true}},  // no colours: only the bold
      {0x1B, ColourDepth::kNone, {-1, -1, true}},
      {0x17, ColourDepth::kNone, {-1, -1, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalColoursOf(c.attribute, c.depth), c.expected) << std::hex << int(c.attribute);
  }
}

// The PC's sixteen colours: their values, and the 256-colour entries nearest to them.
TEST(PcColours, ThePcsOwnValuesWithMoreThanSixteenColours) {
  struct Case {
    int pcColour;
    std::uint32_t rgb;
    int nearest256;
  };
  const std::vector<Case> cases = {
      {0, 0x000000, 16},   {1, 0x0000AA, 19},   {2, 0x00AA00, 34},   {3, 0x00AAAA, 37},
      {4, 0xAA0000, 124},  {5, 0xAA00AA, 127},  {6, 0xAA5500, 130},  {7, 0xAAAAAA, 248},
      {8, 0x555555, 240},  {9, 0x5555FF, 63},   {10, 0x55FF55, 83},  {11, 0x55FFFF, 87},
      {12, 0xFF5555, 203}, {13, 0xFF55FF, 207}, {14, 0xFFFF55, 227}, {15, 0xFFFFFF, 231},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PcRgb(c.pcColour), c.rgb) << c.pcColour;
    EXPECT_EQ(Nearest256(c.rgb), c.nearest256) << c.pcColour;
  }
  EXPECT_EQ(TerminalColoursOf(0x1B, ColourDepth::k256), (TerminalColours{87, 19, false}));
  EXPECT_EQ(TerminalColoursOf(0xB1, ColourDepth::k256), (TerminalColours{19, 87, false}));
  EXPECT_EQ(TerminalColoursOf(0x1F, ColourDepth::kDirect),
            (TerminalColours{0xFFFFFF, 0x0000AA, false}));
  EXPECT_EQ(TerminalColoursOf(0x08, ColourDepth::kDirect), (TerminalColours{0x555555, 0, false}));
}

TEST(ColourDepth, FromTheEnvironmentAndTheTerminalsEntry) {
  struct Case {
    ColourSettings settings;
    ColourDepth expected;
  };
  const std::vector<Case> cases = {
      {{"", false, 256, false}, ColourDepth::k256},
      {{"truecolor", false, 256, false}, ColourDepth::kDirect},
      {{"24bit", false, 16, false}, ColourDepth::kDirect},
      {{"", false, 256, true}, ColourDepth::kDirect},  // terminfo's RGB or Tc
      {{"yes", false, 256, false}, ColourDepth::k256},
      {{"", false, 16, false}, ColourDepth::kSixteen},
      {{"", false, 8, false}, ColourDepth::kEight},
      {{"truecolor", true, 256, true}, ColourDepth::kSixteen},  // the theme's colours kept
      {{"truecolor", true, 8, false}, ColourDepth::kEight},
      {{"truecolor", false, -1, false}, ColourDepth::kNone},  // no colours at all
      {{"", false, 2, false}, ColourDepth::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColourDepthOf(c.settings), c.expected)
        << c.settings.colorTerm << " " << c.settings.keepTheme << " " << c.settings.colours;
  }
}

// The glyphs as text, those of the line-drawing set in brackets.
std::u32string GlyphsOf(const GlyphTable& table, const std::string& cp437) {
  std::u32string text;
  for (unsigned char character : cp437) {
    const Glyph glyph = table.glyph(character);
    text += glyph.lineDrawing ? U"[" + std::u32string(1, glyph.character) + U"]"
                              : std::u32string(1, glyph.character);
  }
  return text;
}

// xterm's acsc: the VT100 line-drawing set, no double lines.
constexpr const char* kXtermPairs = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

TEST(Glyphs, UnicodeInAUtf8Locale) {
  GlyphTable table(true, kXtermPairs);
  EXPECT_EQ(GlyphsOf(table, "\xC9\xCD\xBB\xBA\xC8\xBC"), U"╔═╗║╚╝");
  EXPECT_EQ(GlyphsOf(table, "\xDA\xC4\xBF\xB3\xC0\xD9"), U"┌─┐│└┘");
  EXPECT_EQ(GlyphsOf(table, std::string("\x00\x18\xB0\xDB\x82 A", 7)), U" ↑░█é A");
}

TEST(Glyphs, LinesFromTheLineDrawingSetOutsideAUtf8Locale) {
  struct Case {
    const char* pairs;
    std::string cp437;
    std::u32string expected;
  };
  const std::vector<Case> cases = {
      // single lines exactly; double lines as single ones where the set has no double ones
      {kXtermPairs, "\xDA\xC4\xBF\xB3\xC0\xD9\xC3\xB4\xC2\xC1\xC5",
       U"[l][q][k][x][m][j][t][u][w][v][n]"},
      {kXtermPairs, "\xC9\xCD\xBB\xBA\xC8\xBC\xCE\xD1", U"[l][q][k][x][m][j][n][w]"},
      // the double lines where acsc offers them, under the terminal's own characters
      {"lLqQkKxXmMjJRrYyCcBbDdAa", "\xC9\xCD\xBB\xBA\xC8\xBC\xDA\xC4", U"[c][r][b][y][d][a][L][Q]"},
      // what the set lacks, and the rest, as without one
      {"qqxx", "\xDA\xC4\xB3\xC9\xCD\xB0 A\x82", U"+[q][x]+[q]# A?"},
  };
  for (const Case& c : cases) EXPECT_EQ(GlyphsOf(GlyphTable(false, c.pairs), c.cp437), c.expected);
}

TEST(Glyphs, AsciiFramesWithoutALineDrawingSet) {
  GlyphTable table(false, "");
  EXPECT_EQ(GlyphsOf(table, "\xC9\xCD\xBB\xBA\xC8\xBC"), U"+=+|++");
  EXPECT_EQ(GlyphsOf(table, "\xDA\xC4\xBF\xB3\xC0\xD9\xC5\xCE"), U"+-+|++++");
  EXPECT_EQ(GlyphsOf(table, std::string("\x00\xB0\xB1\xB2\xDB\xDF\xFF", 7)), U" ##### ");
  EXPECT_EQ(GlyphsOf(table, "Az~\x18\x82\xE0"), U"Az~???");
}

}  // namespace
}  // namespace machine
