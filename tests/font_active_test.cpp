/*
 * Checks that the active font survives being swapped for the built-in one and back. The bracket
 * tests fill the active font and WorkGlyphs, take a copy, enter and leave the interface font, and
 * compare. The others cover text stored over longer text, the reset of the shared font variables
 * and the glyph code table.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "font/active_font.h"
#include "font/builtin_font.h"
#include "font_test_support.h"

namespace {

// An edited Colour font whose description is 21 characters over an older 22nd.
void MakeEditedFont() {
  StoreText(ActiveFont.Magic, "FNT");
  StoreText(ActiveFont.Description, "Twenty-two characters!");
  // The longer text stored first leaves '!' at index 21, behind the 21 characters in use, so
  // losing the bytes past the visible text shows up.
  StoreText(ActiveFont.Description, "Created by Glyfo V5.0");
  ActiveFont.Mode = Colour;
  for (int i = 0; i < GlyphCount * 64; ++i) WorkGlyphs[i] = static_cast<uint8_t>(i * 5 % 16);
  ActiveFont.Glyphs = WorkGlyphs;
  for (size_t i = 0; i < ActiveFont.Palette.size(); ++i) ActiveFont.Palette[i] = static_cast<uint8_t>(i + 3);
}

}  // namespace

TEST(FontDescription, ShorterTextKeepsThePositionsBehindIt) {
  FontDescription description;
  StoreText(description, "Twenty-two characters!");
  StoreText(description, DefaultDescription);
  EXPECT_EQ(description.View(), "Created by Glyfo V5.0");
  EXPECT_EQ(description.Chars[21], '!');
  StoreText(description, "A description longer than 22");
  EXPECT_EQ(description.View(), "A description longer t");
}

TEST(InterfaceFontBracket, InsideItTheBuiltInFontDrawsTheEditedDescription) {
  LibraryPc library;
  MakeEditedFont();
  FontRecord edited = ActiveFont;
  EnterInterfaceFont();
  EXPECT_EQ(ActiveFont.Mode, Mono);
  // Glyph 32 is 'A' (65 - 33); the edited font has 2049 * 5 % 16 = 5 at this pixel.
  EXPECT_EQ(ActiveFont.Glyphs[32 * 64 + 1], 1);  // row 0 of "A"
  EXPECT_EQ(std::memcmp(&ActiveFont.Description, &edited.Description, sizeof edited.Description), 0);
  EXPECT_EQ(ActiveFont.Palette, edited.Palette);
  LeaveInterfaceFont();
}

TEST(InterfaceFontBracket, LeavesTheEditedFontExactlyAsItWas) {
  LibraryPc library;
  MakeEditedFont();
  FontRecord edited = ActiveFont;
  EnterInterfaceFont();
  LeaveInterfaceFont();
  EXPECT_TRUE(SameFont(ActiveFont, edited));
  EXPECT_EQ(ActiveFont.Description.Chars[21], '!');
}

TEST(InterfaceFontBracket, EndsWithTheWorkGlyphs) {
  LibraryPc library;
  MakeEditedFont();
  // WorkGlyphs keeps its earlier pattern, so the 7s tell the two tables apart after leaving.
  ActiveFont.Glyphs.fill(7);  // glyphs that were only in the active font
  FontRecord expected = ActiveFont;
  expected.Glyphs = WorkGlyphs;
  EnterInterfaceFont();
  LeaveInterfaceFont();
  EXPECT_TRUE(SameFont(ActiveFont, expected));
}

TEST(FontVariables, ResetPutsEveryVariableBackToItsStart) {
  LibraryPc library;
  MakeEditedFont();
  StoreText(DefaultDescription, "A loaded font's words.");
  // Entered and not left, so the bracket still holds Colour and a description for the reset to
  // clear.
  EnterInterfaceFont();
  ResetFontVariables();
  EXPECT_TRUE(SameFont(ActiveFont, FontRecord{}));
  EXPECT_EQ(WorkGlyphs, GlyphTable{});
  EXPECT_EQ(DefaultDescription.View(), "Created by Glyfo V5.0");
  EXPECT_EQ(InterfaceBracket.SavedMode, Mono);
  EXPECT_EQ(InterfaceBracket.SavedDescription.Length, 0);
  // Length 0 would not reveal old characters behind the text, so the whole array is compared.
  EXPECT_EQ(std::memcmp(InterfaceBracket.SavedDescription.Chars, FontDescription{}.Chars, DescriptionSize), 0);
}

TEST(GlyphCodeTable, GlyphsShowTheCodes33To132) {
  EXPECT_EQ(GlyphCodeTable[0], '!');
  EXPECT_EQ(GlyphCodeTable[32], 'A');
  EXPECT_EQ(GlyphCodeTable[LastGlyph], 132);
  for (int g = 0; g <= LastGlyph; ++g) EXPECT_EQ(GlyphCodeTable[g], g + 33);
}
