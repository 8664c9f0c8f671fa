// BDF fonts as other programs write them: encodings in their character sets,
// glyphs placed by their own boxes from the origin, XLFD names kept legal.
#include "format_test_support.h"
#include "formats/bdf.h"

namespace {

// Encoding is the number as the font file gives it, before it is mapped to a code. Box goes into
// the text as it stands, and each line of Rows must end in a newline, because BdfOf writes ENDCHAR
// straight after them.
struct Glyph {
  long Encoding;
  std::string Box;   // BBX's four numbers
  std::string Rows;  // the bitmap rows, one a line
};

// The header is put between STARTFONT and CHARS without a separator, so it must end in a newline.
// CHARS is taken from the vector's size and thus always agrees with the glyphs that follow.
Bytes BdfOf(const std::string& header, const std::vector<Glyph>& glyphs) {
  std::string text = "STARTFONT 2.1\n" + header + "CHARS " + std::to_string(glyphs.size()) + "\n";
  for (const Glyph& glyph : glyphs)
    text += "STARTCHAR g\nENCODING " + std::to_string(glyph.Encoding) + "\nSWIDTH 960 0\nDWIDTH 8 0\nBBX " + glyph.Box +
            "\nBITMAP\n" + glyph.Rows + "ENDCHAR\n";
  text += "ENDFONT\n";
  return Bytes(text.begin(), text.end());
}

// The character set is stated twice, in the tail of the XLFD name and in the two CHARSET
// properties. The placement test below edits this text by searching for its box and FONT_ASCENT
// lines, so their wording must stay in step with it.
std::string Properties(const std::string& registry, const std::string& encoding) {
  return "FONT -Misc-Fixed-Medium-R-Normal--8-80-75-75-C-80-" + registry + "-" + encoding +
         "\nSIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 -1\nSTARTPROPERTIES 4\nCHARSET_REGISTRY \"" + registry +
         "\"\nCHARSET_ENCODING \"" + encoding + "\"\nFONT_ASCENT 7\nFONT_DESCENT 1\nENDPROPERTIES\n";
}

// Fits the box 8 8 0 -1 and inks the whole cell, so a glyph drawn with it counts as in use
// wherever it lands.
const std::string FullCell = "FF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\n";

TEST(BdfImport, EncodingsAreReadInTheFontsCharacterSet) {
  struct Case {
    const char* What;
    std::string Header;
    long Encoding;
    int Code;  // the code the glyph lands at, or -1 for none of the 100
  };
  // With neither a FONT line nor CHARSET properties the importer can't learn the character set,
  // and reads encodings as code page 437 positions.
  const std::string noRegistry = "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 -1\n";
  // 0xC7 comes back in many rows because its meaning depends on the set: in Latin-1 it is C
  // cedilla, which is code 128, while in ISO8859-5 it is a Cyrillic letter that has no code here.
  // An importer that passed numbers through, or took everything for Latin-1, would fail some of
  // these rows.
  const Case cases[] = {
      {"Unicode", Properties("ISO10646", "1"), 0xC7, 128},
      {"Unicode house", Properties("ISO10646", "1"), 0x2302, 127},
      {"Unicode control", Properties("ISO10646", "1"), 0x80, -1},
      {"Latin-1", Properties("ISO8859", "1"), 0xC7, 128},
      {"Latin-2 e acute", Properties("ISO8859", "2"), 0xE9, 130},
      {"Latin-2 a circumflex", Properties("ISO8859", "2"), 0xE2, 131},
      {"Cyrillic Che is no C cedilla", Properties("ISO8859", "5"), 0xC7, -1},
      {"Greek Eta is no C cedilla", Properties("ISO8859", "7"), 0xC7, -1},
      {"Cyrillic keeps ASCII", Properties("ISO8859", "5"), 'x', 'x'},
      {"KOI8-R a is Cyrillic", Properties("KOI8", "R"), 0xC1, -1},
      {"KOI8-R keeps ASCII", Properties("KOI8", "R"), '~', '~'},
      {"Latin-9 a diaeresis", Properties("ISO8859", "15"), 0xE4, 132},
      {"ISO 646 IRV is ASCII", Properties("ISO646.1991", "IRV"), '@', '@'},
      {"Windows 1252", Properties("MICROSOFT", "CP1252"), 0xFC, 129},
      {"IBM code page 437", Properties("IBM", "CP437"), 0x80, 128},
      {"IBM code page 437 house", Properties("IBM", "CP437"), 0x7F, 127},
      {"code page 437 by its own name", Properties("CP437", "0"), 0x84, 132},
      {"ASCII", Properties("ASCII", "0"), '~', '~'},
      {"ASCII has no C cedilla", Properties("ASCII", "0"), 0xC7, -1},
      {"VISCII e acute", Properties("VISCII1.1", "1"), 0xE9, 130},
      {"VISCII has no C cedilla", Properties("VISCII1.1", "1"), 0xC7, -1},
      {"registry from the XLFD name alone",
       "FONT -Misc-Fixed-Medium-R-Normal--8-80-75-75-C-80-ISO8859-5\n" + noRegistry, 0xC7, -1},
      {"lower-case registry", Properties("iso8859", "2"), 0xE9, 130},
      {"no registry: a code page 437 position", noRegistry, 128, 128},
      {"no registry: the house", noRegistry, 127, 127},
      {"no registry: no code past 132", noRegistry, 0xC7, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The 'A' goes with each tried glyph, so a case with Code -1 still yields a font with one
    // glyph in use, and shows that the unmapped encoding is dropped without harm to its neighbour.
    FontImport import = ImportBdf(BdfOf(c.Header, {{'A', "8 8 0 -1", FullCell}, {c.Encoding, "8 8 0 -1", FullCell}}));
    ASSERT_EQ(import.Error, "");
    // The note about a missing registry may appear only when the header names no set at all. The
    // second search covers the case where the XLFD name alone carries it.
    EXPECT_EQ(import.Note.empty(), c.Header.find("CHARSET_REGISTRY") != std::string::npos ||
                                       c.Header.find("ISO8859-5\n") != std::string::npos);
    // The whole range is walked, so a glyph that lands at a wrong code as well as the right one
    // fails too. For Code -1 only 'A' may be in use.
    for (int code = FirstCode; code <= LastCode; ++code)
      EXPECT_EQ(GlyphInUse(import.Font, code), code == 'A' || code == c.Code) << "code " << code;
  }
  FontImport none = ImportBdf(BdfOf(noRegistry, {{'A', "8 8 0 -1", FullCell}}));
  EXPECT_EQ(none.Note, "has no CHARSET_REGISTRY; its encodings are read as code page 437 positions");
  // A set that is named but unknown is an error, unlike a missing one: reading its encodings by
  // position would put wrong characters in the font.
  for (const std::string& unknown :
       {Properties("FOO", "BAR"), Properties("Misc", "FontSpecific"), Properties("JISX0208.1983", "0")}) {
    FontImport refused = ImportBdf(BdfOf(unknown, {{'A', "8 8 0 -1", FullCell}}));
    EXPECT_NE(refused.Error.find("a character set glyfo-font cannot map to Unicode"), std::string::npos)
        << refused.Error;
    // The text must stay on one line, as the tool reports an error in one line.
    EXPECT_EQ(refused.Error.find('\n'), std::string::npos);
  }
}

TEST(BdfImport, EachGlyphIsPlacedByItsOwnBoxFromTheOrigin) {
  struct Case {
    const char* What;
    std::string Bounds;  // FONTBOUNDINGBOX's numbers, and FONT_ASCENT's when given
    std::string Box;
    std::string Rows;
    int Row, Column;  // where the glyph's top left pixel lands
  };
  // The row is the ascent less the top of the glyph's box, which is its y offset plus its height.
  // For the box 1 1 3 2 with ascent 7 that is 7 - (2 + 1) = 4. Without FONT_ASCENT the font box's
  // top stands in: 8 - 1 = 7. The column is the x offset itself, moved right only when the font
  // box starts left of the origin: -1 becomes 0.
  const Case cases[] = {
      {"Glyfo's own box", "8 8 0 -1\nFONT_ASCENT 7", "8 8 0 -1", "80\n00\n00\n00\n00\n00\n00\n00\n", 0, 0},
      {"a tight box as FontForge writes it", "7 8 1 -1\nFONT_ASCENT 7", "1 1 3 2", "80\n", 4, 3},
      {"a tight box, a glyph at the far right", "7 8 1 -1\nFONT_ASCENT 7", "2 2 6 -1", "80\n00\n", 6, 6},
      {"a box of fewer rows than the ascent", "5 5 1 0\nFONT_ASCENT 7", "1 1 1 4", "80\n", 2, 1},
      {"no FONT_ASCENT: the box's top", "6 8 1 -1", "1 1 1 6", "80\n", 0, 1},
      {"a font drawing left of its origin", "8 8 -1 -1\nFONT_ASCENT 7", "1 1 -1 0", "80\n", 6, 0},
      {"a small font sits at the top left", "4 6 0 -1\nFONT_ASCENT 5", "1 1 0 -1", "80\n", 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string header = Properties("ISO10646", "1");
    // The first match is the FONTBOUNDINGBOX line, since nothing before it in the header holds
    // these numbers. Where Bounds has no newline, substr takes all of it.
    header.replace(header.find("8 8 0 -1"), 8, c.Bounds.substr(0, c.Bounds.find('\n')));
    if (c.Bounds.find("FONT_ASCENT") == std::string::npos) header.erase(header.find("FONT_ASCENT 7\n"), 14);
    else header.replace(header.find("FONT_ASCENT 7"), 13, c.Bounds.substr(c.Bounds.find('\n') + 1));
    FontImport import = ImportBdf(BdfOf(header, {{'#', c.Box, c.Rows}}));
    ASSERT_EQ(import.Error, "");
    // Each case inks a single pixel, the top left of its bitmap, so exactly one cell position may
    // be ink.
    for (int r = 0; r < CellSize; ++r)
      for (int col = 0; col < CellSize; ++col)
        EXPECT_EQ(IsInk(import.Font, '#', r, col), r == c.Row && col == c.Column) << r << "," << col;
  }
}

// A hyphen separates the fields of an XLFD name, and quotes, commas and wildcards have meanings of
// their own, so each of them becomes an underscore. FAMILY_NAME keeps the characters and doubles
// its quotes.
TEST(BdfImport, TheXlfdNameHoldsNoCharacterXlfdForbids) {
  FontImage font = SampleMonoFont();
  SetDescription(font, "A \"quoted\" font-1,*?");
  Bytes bdf = ExportBdf(font);
  std::string text(bdf.begin(), bdf.end());
  // The newline in the search keeps it from matching the end of STARTFONT on the first line; the 6
  // skips the newline, FONT and the space.
  std::string name = text.substr(text.find("\nFONT ") + 6);
  name.resize(name.find('\n'));
  EXPECT_EQ(name, "-Glyfo-A _quoted_ font_1___-Medium-R-Normal--8-80-75-75-C-80-ISO10646-1");
  EXPECT_NE(text.find("FAMILY_NAME \"A \"\"quoted\"\" font-1,*?\"\n"), std::string::npos);
  // The description comes back with its quotes and hyphen, which the XLFD name has lost, so it
  // can't have been read from there.
  EXPECT_EQ(DescriptionText(ImportBdf(bdf).Font), "A \"quoted\" font-1,*?");
}

}  // namespace
