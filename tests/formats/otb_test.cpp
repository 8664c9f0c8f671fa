// The OpenType bitmap export as FreeType, fontconfig and fontTools read it:
// a font of pixels only, every glyph exact in every strike.
#include "format_test_support.h"
#include "formats/otb.h"

namespace {

TEST(OpenTypeBitmap, FreeTypeDrawsEveryGlyphOfEveryStrikeAsItsPixels) {
  for (const FontImage& font : {SampleMonoFont(), SampleColourFont()}) {
    FreeTypeFace face(ExportOtb(font));
    ASSERT_NE(face.Face, nullptr);
    EXPECT_FALSE(FT_IS_SCALABLE(face.Face));
    EXPECT_TRUE(FT_IS_FIXED_WIDTH(face.Face));
    ASSERT_EQ(face.Face->num_fixed_sizes, 4);
    for (int strike = 0; strike < 4; ++strike) {
      int ppem = 8 * (strike + 1), scale = strike + 1;
      ASSERT_EQ(face.Face->available_sizes[strike].y_ppem, ppem * 64);
      ASSERT_EQ(FT_Select_Size(face.Face, strike), 0);
      EXPECT_EQ(face.Face->size->metrics.ascender, 7 * scale * 64);
      EXPECT_EQ(face.Face->size->metrics.descender, -scale * 64);
      for (int code = 32; code <= LastCode; ++code) {
        FT_UInt index = FT_Get_Char_Index(face.Face, UnicodeOfCode(code));
        ASSERT_NE(index, 0u) << code;
        ASSERT_EQ(FT_Load_Glyph(face.Face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0) << code;
        FT_GlyphSlot slot = face.Face->glyph;
        EXPECT_EQ(slot->advance.x, ppem * 64) << code;
        EXPECT_EQ(slot->bitmap_top, 7 * scale);
        EXPECT_EQ(slot->bitmap_left, 0);
        ASSERT_EQ(slot->bitmap.rows, static_cast<unsigned>(ppem));
        int wrong = 0;
        for (int y = 0; y < ppem; ++y)
          for (int x = 0; x < ppem; ++x) {
            bool ink = slot->bitmap.buffer[y * slot->bitmap.pitch + x / 8] & (0x80 >> (x % 8));
            wrong += ink != (code != 32 && IsInk(font, code, y / scale, x / scale));
          }
        EXPECT_EQ(wrong, 0) << "code " << code << " at " << ppem << " ppem";
      }
    }
  }
}

TEST(OpenTypeBitmap, FontconfigAndFontToolsTakeItAsABitmapFontOfFourSizes) {
  ScratchDirectory scratch;
  FontImage font = SampleMonoFont();
  SetDescription(font, "Tiny");
  WriteBytes(scratch / "f.otb", ExportOtb(font));
  ASSERT_EQ(RunShell("fc-scan --format '%{family}|%{scalable}|%{spacing}|%{pixelsize}' " +
                     ShellQuote(scratch / "f.otb") + " > " + ShellQuote(scratch / "scan")),
            0);
  Bytes scan = ReadBytes(scratch / "scan");
  EXPECT_EQ(std::string(scan.begin(), scan.end()), "Tiny|False|100|8,16,24,32");  // 100: monospaced
  ASSERT_EQ(RunShell(Python() +
                     " -c \"from fontTools.ttLib import TTFont; import io, sys; f = TTFont(sys.argv[1]); "
                     "f.saveXML(io.StringIO()); assert len(f['EBLC'].strikes) == 4\" " +
                     ShellQuote(scratch / "f.otb")),
            0);
}

}  // namespace
