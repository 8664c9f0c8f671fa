// WOFF2 of the TrueType and colour fonts: fontTools unpacks each to the font
// glyfo-font writes (table for table), and FreeType draws it the same.
#include "format_test_support.h"
#include "formats/colr.h"
#include "formats/ttf.h"
#include "formats/woff2.h"

namespace {

TEST(Woff2, FontToolsUnpacksTheTablesOfTheFontItCompresses) {
  for (bool colour : {false, true}) {
    ScratchDirectory scratch;
    FontImage font = SampleColourFont();
    WriteBytes(scratch / "f.woff2", colour ? ExportColrWoff2(font) : ExportTtfWoff2(font));
    WriteBytes(scratch / "f.ttf", colour ? ExportColr(font) : ExportTtf(font));
    // Every table the same once read, but head's flag of a WOFF2 round trip and its checksum.
    const std::string script =
        "import io, sys\n"
        "from fontTools.ttLib import TTFont\n"
        "packed, plain = TTFont(sys.argv[1]), TTFont(sys.argv[2])\n"
        "assert packed.flavor == 'woff2', packed.flavor\n"
        "assert sorted(packed.keys()) == sorted(plain.keys()), (sorted(packed.keys()), sorted(plain.keys()))\n"
        "for font in (packed, plain):\n"
        "    font['head'].flags &= ~(1 << 11)\n"
        "    font['head'].checkSumAdjustment = 0\n"
        "def xml(font):\n"
        "    out = io.StringIO()\n"
        "    font.saveXML(out)\n"
        "    return [l for l in out.getvalue().splitlines() if 'checkSumAdjustment' not in l and '<ttFont' not in l]\n"
        "assert xml(packed) == xml(plain)\n"
        "print('same')\n";
    WriteBytes(scratch / "check.py", Bytes(script.begin(), script.end()));
    ASSERT_EQ(RunShell(Python() + " " + ShellQuote(scratch / "check.py") + " " + ShellQuote(scratch / "f.woff2") + " " +
                       ShellQuote(scratch / "f.ttf") + " > " + ShellQuote(scratch / "said") + " 2>&1"),
              0)
        << std::string(ReadBytes(scratch / "said").begin(), ReadBytes(scratch / "said").end());
  }
}

TEST(Woff2, FreeTypeDrawsItAsTheTrueTypeFont) {
  FontImage font = SampleMonoFont();
  FreeTypeFace packed(ExportTtfWoff2(font)), plain(ExportTtf(font));
  ASSERT_NE(packed.Face, nullptr);
  ASSERT_NE(plain.Face, nullptr);
  EXPECT_EQ(packed.Face->num_fixed_sizes, plain.Face->num_fixed_sizes);
  for (int ppem : {8, 16, 40}) {
    ASSERT_EQ(FT_Set_Pixel_Sizes(packed.Face, 0, static_cast<FT_UInt>(ppem)), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(plain.Face, 0, static_cast<FT_UInt>(ppem)), 0);
    for (int code = FirstCode; code <= LastCode; ++code) {
      std::vector<uint8_t> drawn[2];
      FT_Face faces[2] = {packed.Face, plain.Face};
      for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(FT_Load_Char(faces[i], UnicodeOfCode(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
        const FT_Bitmap& bitmap = faces[i]->glyph->bitmap;
        drawn[i].assign(bitmap.buffer, bitmap.buffer + bitmap.rows * static_cast<unsigned>(std::abs(bitmap.pitch)));
        drawn[i].push_back(static_cast<uint8_t>(faces[i]->glyph->bitmap_top));
      }
      EXPECT_EQ(drawn[0], drawn[1]) << "code " << code << " at " << ppem << " ppem";
    }
  }
}

}  // namespace
