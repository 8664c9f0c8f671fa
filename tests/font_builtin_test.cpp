/*
 * Checks the built-in font's bytes, the text drawing they are generated from, and the loading of a
 * font image into the active font. The shape tests read rows straight from the embedded image
 * through small helpers. The drawing tests parse text into a FontImage, and one turns that back
 * into file bytes to compare with the committed and embedded images. The loading tests put known
 * values into the shared ActiveFont, call SelectMemoryFont, and compare the glyphs with a table
 * computed pixel by pixel, along with the fields that must change or stay.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../tools/font_drawing.h"
#include "font/active_font.h"
#include "font/builtin_font.h"
#include "font_test_support.h"
#include "screen/palette.h"

namespace {

// Glyph 0 is code 33, so 'A' (65) gives 32. The cast keeps codes above 127 positive where char is
// signed; a code below 33 would give a negative index.
int GlyphOf(char character) { return static_cast<uint8_t>(character) - 33; }

// A mono glyph is eight bytes, one per row from the top, with column 0 in the highest bit: 0x7C is
// 0, 1, 1, 1, 1, 1, 0, 0.
uint8_t BuiltInRow(int g, int row) { return BuiltInFont[GlyphDataOffset + g * 8 + row]; }

// First and last rows with ink; -1 for an empty glyph.
std::pair<int, int> InkedRows(int g) {
  int top = -1, bottom = -1;
  for (int r = 0; r < 8; ++r)
    if (BuiltInRow(g, r) != 0) {
      if (top < 0) top = r;
      bottom = r;
    }
  return {top, bottom};
}

uint8_t BuiltInPixel(int g, int r, int c) { return BuiltInInk(g, r, c) ? 1 : 0; }

// Builds the table a load should give by asking the rule for each pixel as (glyph, row, column).
// Pixels lie row by row, 64 to a glyph, so glyph 32, row 7, column 0 is at 32 * 64 + 56 = 2104.
template <typename PixelRule>
GlyphTable ExpectedGlyphs(PixelRule pixel) {
  GlyphTable table = {};
  for (int g = 0; g <= LastGlyph; ++g)
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) table[g * 64 + r * 8 + c] = pixel(g, r, c);
  return table;
}

// Binary mode keeps line-end bytes as they are on every platform. A file that cannot be opened
// gives an empty string, which the caller's assertions have to catch.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

TEST(BuiltInFont, HeaderIsThatOfAMonoFontFile) {
  const char description[DescriptionSize] = "Glyfo V2.0";  // the rest zero bytes
  EXPECT_EQ(std::memcmp(BuiltInFont + DescriptionOffset, description, DescriptionSize), 0);
  EXPECT_EQ(std::memcmp(BuiltInFont + MagicOffset, FontMagic, MagicSize), 0);
  EXPECT_EQ(BuiltInFont[ModeOffset], Mono);
}

TEST(BuiltInFont, TellingRows) {
  struct Case {
    char Character;
    uint8_t Rows[8];
  };
  const Case cases[] = {
      {'!', {0x18, 0x3C, 0x3C, 0x18, 0x18, 0x00, 0x18, 0x18}}, {'0', {0x7C, 0xC6, 0xD6, 0xD6, 0xC6, 0xFE, 0x7C, 0x00}},
      {'A', {0x7C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0x00}}, {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7E, 0x7E}},
      {'g', {0x00, 0x00, 0x7C, 0xCC, 0x7C, 0x0C, 0xFC, 0x78}},
  };
  for (const Case& c : cases)
    for (int r = 0; r < 8; ++r)
      EXPECT_EQ(BuiltInRow(GlyphOf(c.Character), r), c.Rows[r]) << c.Character << " row " << r;
}

// Column 7 is bit 0 of each row byte.
TEST(BuiltInFont, ColumnSevenIsBlankEverywhere) {
  for (int g = 0; g <= LastGlyph; ++g)
    for (int r = 0; r < 8; ++r) EXPECT_EQ(BuiltInRow(g, r) & 1, 0) << "code " << g + 33 << " row " << r;
}

// Works one way only: characters outside the list must leave row 7 empty, but a listed one is not
// required to have ink there.
TEST(BuiltInFont, RowSevenOnlyForTheCharactersThatReachDown) {
  const std::string_view reachDown = "!#$%&(),?@Q[]_gjpqy|";
  for (int g = 0; g <= LastGlyph; ++g) {
    auto code = static_cast<char>(g + 33);
    if (reachDown.find(code) == std::string_view::npos) {
      EXPECT_EQ(BuiltInRow(g, 7), 0) << "code " << g + 33;
    }
  }
}

TEST(BuiltInFont, CapitalsAndDigitsStandInRowsZeroToSix) {
  for (char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
    auto [top, bottom] = InkedRows(GlyphOf(c));
    EXPECT_EQ(top, 0) << c;
    EXPECT_EQ(bottom, c == 'Q' ? 7 : 6) << c;
  }
}

TEST(BuiltInFont, LowerCaseTopAndBottomRows) {
  for (char c = 'a'; c <= 'z'; ++c) {
    // Ascenders start at row 0, the dotted or shorter letters at row 1, the others at row 2; so
    // 'b' is {0, 6}, 'j' is {1, 7} and 'x' is {2, 6}.
    int top = std::string_view("bdhkl").find(c) != std::string_view::npos  ? 0
              : std::string_view("fijt").find(c) != std::string_view::npos ? 1
                                                                           : 2;
    int bottom = std::string_view("gjpqy").find(c) != std::string_view::npos ? 7 : 6;
    EXPECT_EQ(InkedRows(GlyphOf(c)), std::make_pair(top, bottom)) << c;
  }
}

TEST(BuiltInFont, VisibleCharactersHaveInkAndTheRestAreEmpty) {
  for (int g = 0; g <= LastGlyph; ++g) {
    bool empty = InkedRows(g).first < 0;
    // Codes 33 to 125 have ink; 126 ('~') to 132 are empty.
    EXPECT_EQ(empty, g + 33 >= 126) << "code " << g + 33;
  }
}

// The committed image, the embedded one and the drawing must never drift apart.
TEST(BuiltInFont, ImageIsWhatTheGeneratorMakesOfTheDrawing) {
  FontImage font;
  std::string error;
  ASSERT_TRUE(font_drawing::ParseFontDrawing(ReadFile(GLYFO_SOURCE_DIR "/assets/builtin_font.txt"), font, error))
      << error;
  std::string fromDrawing = font_drawing::FontFileBytes(font);
  std::string committed = ReadFile(GLYFO_SOURCE_DIR "/assets/builtin_font.fnt");
  // Must stop the test on a mismatch, because the memcmp below reads BuiltInFontSize bytes from
  // this string.
  ASSERT_EQ(fromDrawing.size(), size_t{BuiltInFontSize});
  EXPECT_TRUE(committed == fromDrawing) << "assets/builtin_font.fnt is stale: run tools/make-assets";
  EXPECT_EQ(std::memcmp(BuiltInFont, fromDrawing.data(), BuiltInFontSize), 0);
}

TEST(FontDrawing, GeneratorRejectsBrokenDrawings) {
  std::string glyph = "........\n........\n........\n........\n........\n........\n........\n........\n";
  std::string whole;
  for (int code = 33; code <= 132; ++code) whole += std::to_string(code) + "\n" + glyph;
  FontImage font;
  std::string error;
  // The unbroken drawing has to parse first, with and without header lines; otherwise the
  // rejections below would prove nothing about the single change each one makes.
  ASSERT_TRUE(font_drawing::ParseFontDrawing(whole, font, error)) << error;
  ASSERT_TRUE(font_drawing::ParseFontDrawing("colour\npalette 15 63 0 9\n" + whole, font, error)) << error;

  std::string missingLast = whole.substr(0, whole.rfind("132\n"));
  std::string shortRow = whole;
  shortRow.replace(shortRow.find("........"), 8, ".......");
  std::string strayCharacter = whole;
  strayCharacter.replace(strayCharacter.find("........"), 8, "...x....");
  std::string colourInMono = whole;
  colourInMono.replace(colourInMono.find("........"), 8, "...5....");
  std::string inkInColour = "colour\n" + whole;
  inkInColour.replace(inkInColour.find("........"), 8, "...#....");
  std::string skipped = whole;
  // The code lines now run 33, 35, 35, so a gap in the sequence has to be noticed even though the
  // number of glyphs is right.
  skipped.replace(skipped.find("34\n"), 2, "35");
  // The header cases step just past a limit: 23 characters where 22 fit, colour 16 where 15 is the
  // last, level 64 where 63 is the highest, and two levels where three are needed. The last case
  // puts a valid header line after the first glyph, where it is no longer accepted.
  const std::string broken[] = {missingLast,
                                shortRow,
                                strayCharacter,
                                colourInMono,
                                inkInColour,
                                skipped,
                                whole + glyph,
                                "description " + std::string(23, 'x') + "\n" + whole,
                                "palette 16 0 0 0\n" + whole,
                                "palette 1 64 0 0\n" + whole,
                                "palette 1 2 3\n" + whole,
                                "mono\n" + whole,
                                "33\n" + glyph + "colour\n" + whole.substr(whole.find("34\n"))};
  for (const std::string& drawing : broken) {
    EXPECT_FALSE(font_drawing::ParseFontDrawing(drawing, font, error)) << drawing.substr(0, 40);
    EXPECT_NE(error, "");
  }
}

TEST(FontDrawing, HeaderLinesGiveTheDescriptionModeAndPalette) {
  std::string glyph = "........\n........\n........\n........\n........\n........\n........\n.......F\n";
  std::string drawing =
      "; a comment\ndescription Twenty-two characters!\ncolour\npalette 0 1 2 3\npalette 15 63 62 61\n";
  for (int code = 33; code <= 132; ++code) drawing += std::to_string(code) + "\n" + glyph;
  FontImage font;
  std::string error;
  ASSERT_TRUE(font_drawing::ParseFontDrawing(drawing, font, error)) << error;
  EXPECT_EQ(std::string(font.Description.begin(), font.Description.end()), "Twenty-two characters!");
  EXPECT_EQ(font.Mode, Colour);
  EXPECT_EQ(font.Palette[0], 1);
  EXPECT_EQ(font.Palette[2], 3);
  // Each colour takes three palette entries, so colour 15 starts at 15 * 3 = 45. Colour 1 has no
  // line in the drawing and its first entry, 3, stays 0.
  EXPECT_EQ(font.Palette[45], 63);
  EXPECT_EQ(font.Palette[47], 61);
  EXPECT_EQ(font.Palette[3], 0);
  // The only F is in row 7, column 7, which is pixel 7 * 8 + 7 = 63 of each glyph; checking the
  // first and last glyph catches a shift anywhere between.
  EXPECT_EQ(font.Glyphs[63], 15);
  EXPECT_EQ(font.Glyphs[99 * 64 + 63], 15);
  EXPECT_EQ(font.Glyphs[62], 0);
}

TEST(SelectMemoryFont, BuiltInFontGivesMonoGlyphsAndClearsTheRest) {
  LibraryPc library;
  ActiveFont.Glyphs.fill(9);  // ink everywhere from a previous font
  ActiveFont.Mode = Colour;
  SelectMemoryFont(BuiltInFont);
  EXPECT_EQ(ActiveFont.Mode, Mono);
  const uint8_t rowZeroOfA[8] = {0, 1, 1, 1, 1, 1, 0, 0};
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(ActiveFont.Glyphs[32 * 64 + c], rowZeroOfA[c]) << c;
    EXPECT_EQ(ActiveFont.Glyphs[32 * 64 + 7 * 8 + c], 0) << c;
  }
  EXPECT_TRUE(ActiveFont.Glyphs == ExpectedGlyphs(BuiltInPixel));
}

TEST(SelectMemoryFont, MonoImageLeavesDescriptionMagicPaletteAndRegisters) {
  LibraryPc library;
  StoreText(ActiveFont.Magic, "FNT");
  StoreText(ActiveFont.Description, "Edited font, 22 chars.");
  for (size_t i = 0; i < ActiveFont.Palette.size(); ++i) ActiveFont.Palette[i] = static_cast<uint8_t>(i);
  // These levels differ from the palette's triples, so copying the palette into the registers
  // during the load would show.
  for (int i = 0; i < 16; ++i) SetDacColour(static_cast<uint8_t>(i), 1, 2, static_cast<uint8_t>(i));
  FontRecord before = ActiveFont;
  host::Dac registersBefore = library.Pc.Colours;

  SelectMemoryFont(BuiltInFont);
  EXPECT_EQ(ActiveFont.Magic.View(), before.Magic.View());
  // The built-in image carries its own description, "Glyfo V2.0", which must not replace this one.
  EXPECT_EQ(std::memcmp(&ActiveFont.Description, &before.Description, sizeof before.Description), 0);
  EXPECT_EQ(ActiveFont.Palette, before.Palette);
  EXPECT_EQ(std::memcmp(library.Pc.Colours.Levels, registersBefore.Levels, sizeof registersBefore.Levels), 0);
}

TEST(SelectMemoryFont, AnyModeButOneDecodesAsMonoAndIsKept) {
  LibraryPc library;
  std::vector<uint8_t> image(BuiltInFont, BuiltInFont + BuiltInFontSize);
  // Changed in a copy, so the shared built-in image stays as it is for other tests. The loader has
  // to single out Colour, not Mono, for this value to decode as mono.
  image[ModeOffset] = 2;
  SelectMemoryFont(image.data());
  EXPECT_EQ(ActiveFont.Mode, 2);
  EXPECT_TRUE(ActiveFont.Glyphs == ExpectedGlyphs(BuiltInPixel));
}

// Each record repeats the three rows that follow it; here the repeats lie, and
// every row must come from its own record all the same.
TEST(SelectMemoryFont, ColourImageTakesEachRowFromItsOwnRecord) {
  LibraryPc library;
  auto pixel = [](int g, int r, int c) { return static_cast<uint8_t>((g * 7 + r * 3 + c) % 16); };
  std::vector<uint8_t> image(ColourImageSize, 0);
  image[ModeOffset] = Colour;
  for (int g = 0; g <= LastGlyph; ++g)
    for (int r = 0; r < 8; ++r) {
      uint8_t* record = image.data() + GlyphDataOffset + (g * 8 + r) * ColourRecordSize;
      // Two pixels share a byte, the left one in the high four bits. Glyph 1, row 0 has pixels 7
      // to 14, giving 0x78, 0x9A, 0xBC, 0xDE.
      for (int k = 0; k < 4; ++k) record[k] = static_cast<uint8_t>(pixel(g, r, 2 * k) << 4 | pixel(g, r, 2 * k + 1));
      std::memset(record + 4, 0xAB, 12);  // disagrees with every following row
    }
  for (int i = 0; i < PaletteSize; ++i) image[PaletteOffset + i] = static_cast<uint8_t>(63 - i);
  StoreText(ActiveFont.Description, "kept");

  SelectMemoryFont(image.data());
  EXPECT_EQ(ActiveFont.Mode, Colour);
  EXPECT_TRUE(ActiveFont.Glyphs == ExpectedGlyphs(pixel));
  // Unlike a mono image, a colour one replaces the palette; the description stays in both cases.
  for (int i = 0; i < PaletteSize; ++i) EXPECT_EQ(ActiveFont.Palette[i], 63 - i) << i;
  EXPECT_EQ(ActiveFont.Description.View(), "kept");
}
