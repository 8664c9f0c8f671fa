// Unifont's .hex: Unifont's own hex2bdf reads the export (FreeType reads its
// BDF), and the import takes the widths and heights the format has.
#include <array>

#include "format_test_support.h"
#include "formats/unifont_hex.h"

namespace {

TEST(UnifontHex, UnifontsHex2bdfReadsTheExportBaselineOnBaseline) {
  for (const FontImage& font : {SampleMonoFont(), SampleColourFont()}) {
    ScratchDirectory scratch;
    WriteBytes(scratch / "f.hex", ExportUnifontHex(font));
    ASSERT_EQ(RunShell("hex2bdf < " + ShellQuote(scratch / "f.hex") + " > " + ShellQuote(scratch / "f.bdf")), 0);
    FreeTypeFace face(ReadBytes(scratch / "f.bdf"));
    ASSERT_NE(face.Face, nullptr);
    ASSERT_EQ(FT_Select_Size(face.Face, 0), 0);
    EXPECT_EQ(face.Face->size->metrics.ascender, 14 * 64);  // Unifont's: our row 6 is its row 13
    for (int code = 32; code <= LastCode; ++code) {
      ASSERT_EQ(FT_Load_Char(face.Face, UnicodeOfCode(code), FT_LOAD_RENDER | FT_LOAD_MONOCHROME), 0) << code;
      FT_GlyphSlot slot = face.Face->glyph;
      int wrong = 0;
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
          int y = slot->bitmap_top - 7 + r,
              x = c - slot->bitmap_left;  // the cell's row r lies 7 - r above the baseline
          bool ink = y >= 0 && x >= 0 && y < static_cast<int>(slot->bitmap.rows) &&
                     x < static_cast<int>(slot->bitmap.width) &&
                     (slot->bitmap.buffer[y * slot->bitmap.pitch + x / 8] & (0x80 >> (x % 8)));
          wrong += ink != (code != 32 && IsInk(font, code, r, c));
        }
      EXPECT_EQ(wrong, 0) << "code " << code;
    }
  }
}

TEST(UnifontHex, TheImportTakesEachSizeOfTheFormatAndRefusesWhatDoesNotFit) {
  using Rows = std::array<uint8_t, 8>;
  struct Case {
    const char* What;
    std::string Hex;
    std::string Error;  // a piece of it; empty when the import takes it
    Rows A = {};        // then the rows of code 'A'
  };
  const Rows top = {0xFF}, second = {0, 0xFF}, all = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const Case cases[] = {
      {"8 x 8", "0041:00FF" + std::string(12, '0') + "\n", "", second},
      {"8 x 16, baseline on baseline", "0041:" + std::string(14, '0') + "FF" + std::string(16, '0') + "\r\n", "", top},
      {"16 x 16, ink in the left half", "0041:" + std::string(28, '0') + "FF00" + std::string(32, '0') + "\n", "", top},
      {"a code none of the 100 is skipped", "0410:FF" + std::string(30, '0') + "\n0041:" + std::string(16, 'F') + "\n",
       "", all},
      {"16 x 16, ink in the right half", "0041:" + std::string(28, '0') + "00FF" + std::string(32, '0') + "\n",
       "line 1: U+0041 has ink outside the 8 x 8 cell"},
      {"8 x 16, ink above row 7", "0041:FF" + std::string(30, '0') + "\n", "outside the 8 x 8 cell (rows 7 to 14"},
      {"no colon", "0041" + std::string(16, '0') + "\n", "line 1: is not CODE:ROWS"},
      {"odd length", "0041:" + std::string(20, '0') + "\n", "has 20 digits of rows"},
      {"not hex", "0041:" + std::string(15, '0') + "G\n", "rows that are not hex digits"},
      {"none of the codes", "0410:" + std::string(16, '0') + "\n", "has no glyph for any of codes"},
  };
  for (const Case& c : cases) {
    FontImport import = ImportUnifontHex(Bytes(c.Hex.begin(), c.Hex.end()));
    if (!c.Error.empty()) {
      EXPECT_NE(import.Error.find(c.Error), std::string::npos) << c.What << ": " << import.Error;
      EXPECT_EQ(import.Error.find('\n'), std::string::npos) << c.What;
      continue;
    }
    ASSERT_EQ(import.Error, "") << c.What;
    for (int r = 0; r < 8; ++r)
      EXPECT_EQ(InkRow(import.Font, 'A', r), c.A[static_cast<size_t>(r)]) << c.What << " row " << r;
  }
}

}  // namespace
