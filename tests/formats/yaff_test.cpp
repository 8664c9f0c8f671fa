// yaff-style text: what the import takes of the labels, rows and properties
// people write by hand, and what it refuses.
#include "format_test_support.h"
#include "formats/yaff.h"

namespace {

TEST(Yaff, LabelsRowsAndPropertiesAsTheyAreWritten) {
  const std::string text =
      "# a comment\n"
      "name: Hand Made\n"
      "family: Hand\n"
      "shift-up: -1\n"
      "\n"
      "u+0041:\n"
      "'B':\n"  // two labels, one glyph
      "    @@@@@@@@\n"
      "    @......@\n"
      "\n"
      "0x43:\n"  // a code page 437 position
      "    .@\r\n"
      "\n"
      "128:\n"  // Ç
      "    @\n"
      "\n"
      "u+0410:\n"  // Cyrillic A: none of the 100
      "    @@@@@@@@\n"
      "\n"
      "default:\n"  // a tag
      "    @.@.@.@.\n"
      "\n"
      "u+0044:\n"
      "    -\n";
  FontImport import = ImportYaff(Bytes(text.begin(), text.end()));
  ASSERT_EQ(import.Error, "");
  EXPECT_EQ(DescriptionText(import.Font), "Hand");
  for (int code : {'A', 'B'}) {
    EXPECT_EQ(InkRow(import.Font, code, 0), 0xFF);
    EXPECT_EQ(InkRow(import.Font, code, 1), 0x81);
  }
  EXPECT_EQ(InkRow(import.Font, 'C', 0), 0x40);
  EXPECT_EQ(InkRow(import.Font, 128, 0), 0x80);
  EXPECT_FALSE(GlyphInUse(import.Font, 'D'));
  int used = 0;
  for (int code = FirstCode; code <= LastCode; ++code) used += GlyphInUse(import.Font, code);
  EXPECT_EQ(used, 4);
}

TEST(Yaff, ARefusalNamesItsLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"u+0041:\n    @@\n    @\n", "line 3: has a glyph whose rows differ in length"},
      {"u+0041:\n    @#\n", "line 2: has a glyph row of other characters than . and @"},
      {"u+0041:\n    @@@@@@@@@\n", "line 2: has a glyph (code 65) that does not fit in 8 x 8 (--crop"},
      {"u+0041:\n    @\n    @\n    @\n    @\n    @\n    @\n    @\n    @\n    @\n", "line 10: has a glyph (code 65)"},
      {"just words\n", "line 1: is neither a property, a label nor a glyph row"},
      {"u+zz:\n    @\n", "line 1: has a label that is no character, tag or number"},
      {"u+0410:\n    @\n", "has no glyph for any of codes"},
  };
  for (const auto& [text, said] : cases) {
    FontImport import = ImportYaff(Bytes(text.begin(), text.end()));
    EXPECT_NE(import.Error.find(said), std::string::npos) << text << ": " << import.Error;
  }
}

TEST(Yaff, CropPutsTheBaselineShiftUpGivesOnTheCells) {
  // A 12-row glyph whose baseline lies 3 rows above its bottom: rows 2 to 9 are kept.
  std::string text = "shift-up: -3\n\nu+0041:\n";
  for (int r = 0; r < 12; ++r)
    text += std::string("    ") + (r == 2 ? "@......." : r == 9 ? ".......@" : "........") + "\n";
  CropRequest crop;
  crop.On = true;
  FontImport import = ImportYaff(Bytes(text.begin(), text.end()), crop);
  ASSERT_EQ(import.Error, "");
  EXPECT_EQ(InkRow(import.Font, 'A', 0), 0x80);
  EXPECT_EQ(InkRow(import.Font, 'A', 7), 0x01);
  EXPECT_NE(import.Note.find("rows 2 to 9"), std::string::npos) << import.Note;
}

}  // namespace
