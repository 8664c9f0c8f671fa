// TrueType pixel fonts in through FreeType: a font fontTools builds of pixel
// squares on a grid of its own comes in pixel for pixel, and a font with no
// grid of whole pixels is refused.
#include "format_test_support.h"
#include "formats/pixel_outlines.h"

namespace {

// fontTools' FontBuilder: 'A' a 2 x 3 block at pixel column 1, rows 2 to 4
// above the baseline's row 6 (ascent 7), 'B' one pixel at the top left, on a
// grid of 100 units, 800 an em: 8 pixels an em. With a stray point off the
// grid when asked.
std::string BuildScript(bool offGrid) {
  return std::string(
             "import sys\n"
             "from fontTools.fontBuilder import FontBuilder\n"
             "from fontTools.pens.ttGlyphPen import TTGlyphPen\n"
             "def box(pen, x0, y0, x1, y1):\n"
             "    pen.moveTo((x0, y0)); pen.lineTo((x0, y1)); pen.lineTo((x1, y1)); pen.lineTo((x1, y0)); "
             "pen.closePath()\n"
             "glyphs = {}\n"
             "for name, boxes in (('.notdef', []), ('A', [(100, 200, 300, 500)]), ('B', [(0, 600, 100, 700)])):\n"
             "    pen = TTGlyphPen(None)\n"
             "    for b in boxes: box(pen, *b)\n"
             "    glyphs[name] = pen.glyph()\n") +
         (offGrid ? "pen = TTGlyphPen(None)\nbox(pen, 0, 0, 137, 100)\nglyphs['B'] = pen.glyph()\n" : "") +
         "fb = FontBuilder(800, isTTF=True)\n"
         "fb.setupGlyphOrder(list(glyphs))\n"
         "fb.setupCharacterMap({65: 'A', 66: 'B'})\n"
         "fb.setupGlyf(glyphs)\n"
         "fb.setupHorizontalMetrics({'.notdef': (800, 0), 'A': (800, 100), 'B': (800, 0)})\n"
         "fb.setupHorizontalHeader(ascent=700, descent=-100)\n"
         "fb.setupNameTable({'familyName': 'Built', 'styleName': 'Regular'})\n"
         "fb.setupOS2(sTypoAscender=700, sTypoDescender=-100, usWinAscent=700, usWinDescent=100)\n"
         "fb.setupPost()\n"
         "fb.save(sys.argv[1])\n";
}

Bytes BuiltFont(const ScratchDirectory& scratch, bool offGrid) {
  std::string script = BuildScript(offGrid);
  WriteBytes(scratch / "build.py", Bytes(script.begin(), script.end()));
  EXPECT_EQ(RunShell(Python() + " " + ShellQuote(scratch / "build.py") + " " + ShellQuote(scratch / "f.ttf")), 0);
  return ReadBytes(scratch / "f.ttf");
}

TEST(PixelFontImport, AFontOfPixelSquaresComesInPixelForPixel) {
  ScratchDirectory scratch;
  FontImport import = ImportPixelFont(BuiltFont(scratch, false));
  ASSERT_EQ(import.Error, "");
  EXPECT_EQ(DescriptionText(import.Font), "Built");
  // Rows above the baseline: 200 to 500 units are pixel rows 2 to 4 up, cell rows 2 to 4.
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(InkRow(import.Font, 'A', r), r >= 2 && r <= 4 ? 0x60 : 0) << "A row " << r;
    EXPECT_EQ(InkRow(import.Font, 'B', r), r == 0 ? 0x80 : 0) << "B row " << r;
  }
}

// A font drawn as some pixel fonts are: 'A' of round dots (one 'dot' glyph,
// its points on its curve off the grid) placed as components at pixel
// columns 1 and 2, rows 2 and 3 up; 'B' a square whose grid is 40 units off
// the origin and rounded a unit astray, at the top left.
constexpr const char* DotsScript =
    "import sys\n"
    "from fontTools.fontBuilder import FontBuilder\n"
    "from fontTools.pens.ttGlyphPen import TTGlyphPen\n"
    "dot = TTGlyphPen(None)\n"
    "dot.moveTo((50, 5)); dot.qCurveTo((95, 5), (95, 50)); dot.qCurveTo((95, 95), (50, 95))\n"
    "dot.qCurveTo((5, 95), (5, 50)); dot.qCurveTo((5, 5), (50, 5)); dot.closePath()\n"
    "a = TTGlyphPen({'dot': None})\n"
    "for x, y in ((100, 200), (200, 200), (100, 300), (200, 300)): a.addComponent('dot', (1, 0, 0, 1, x, y))\n"
    "b = TTGlyphPen(None)\n"
    "b.moveTo((40, 640)); b.lineTo((40, 741)); b.lineTo((140, 740)); b.lineTo((140, 640)); b.closePath()\n"
    "glyphs = {'.notdef': TTGlyphPen(None).glyph(), 'dot': dot.glyph(), 'A': a.glyph(), 'B': b.glyph()}\n"
    "fb = FontBuilder(800, isTTF=True)\n"
    "fb.setupGlyphOrder(list(glyphs))\n"
    "fb.setupCharacterMap({65: 'A', 66: 'B'})\n"
    "fb.setupGlyf(glyphs)\n"
    "fb.setupHorizontalMetrics({'.notdef': (800, 0), 'dot': (100, 5), 'A': (800, 105), 'B': (800, 40)})\n"
    "fb.setupHorizontalHeader(ascent=700, descent=-100)\n"
    "fb.setupNameTable({'familyName': 'Dots', 'styleName': 'Regular'})\n"
    "fb.setupOS2(sTypoAscender=700, sTypoDescender=-100, usWinAscent=700, usWinDescent=100)\n"
    "fb.setupPost()\n"
    "fb.save(sys.argv[1])\n";

TEST(PixelFontImport, DotsPlacedOnAGridAndAGridOffTheOriginComeInPixelForPixel) {
  ScratchDirectory scratch;
  WriteBytes(scratch / "build.py", Bytes(DotsScript, DotsScript + std::string(DotsScript).size()));
  ASSERT_EQ(RunShell(Python() + " " + ShellQuote(scratch / "build.py") + " " + ShellQuote(scratch / "f.ttf")), 0);
  FontImport import = ImportPixelFont(ReadBytes(scratch / "f.ttf"));
  ASSERT_EQ(import.Error, "");
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(InkRow(import.Font, 'A', r), r == 3 || r == 4 ? 0x60 : 0) << "A row " << r;
    EXPECT_EQ(InkRow(import.Font, 'B', r), r == 0 ? 0x80 : 0) << "B row " << r;
  }
}

TEST(PixelFontImport, OutlinesOnNoGridOfWholePixelsAreRefused) {
  ScratchDirectory scratch;
  FontImport import = ImportPixelFont(BuiltFont(scratch, true));
  EXPECT_NE(import.Error.find("has outlines on no grid of whole pixels"), std::string::npos) << import.Error;
  EXPECT_NE(ImportPixelFont(Bytes{'n', 'o', 'p', 'e'}).Error.find("is no font FreeType can read"), std::string::npos);
}

}  // namespace
