// What we write, read back by readers we did not write: FreeType and PIL
// read the BDF, PIL and libpng the PNG, a C compiler the header, bdf2psf makes
// the same PSF from the BDF, FontForge saves the BDF and it comes back the
// same, and the BMFont descriptor agrees with its page.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>

#include "format_test_support.h"
#include "formats/bdf.h"
#include "formats/bmfont.h"
#include "formats/c_header.h"
#include "formats/png_sheet.h"
#include "formats/psf.h"

namespace {

// One line of text a glyph from a script, "code: rows" in hex.
std::string ExpectedInkRows(const FontImage& font, bool withUpperCodes = true) {
  std::ostringstream out;
  for (int code = FirstCode; code <= LastCode; ++code) {
    if (!withUpperCodes && UnicodeOfCode(code) > 255) continue;
    out << uint32_t(UnicodeOfCode(code)) << ":";
    for (int r = 0; r < 8; ++r) out << " " << int(InkRow(font, code, r));
    out << "\n";
  }
  return out.str();
}

std::string RunForOutput(const std::string& command, const ScratchDirectory& scratch) {
  EXPECT_EQ(RunShell(command + " > " + ShellQuote(scratch / "output")), 0) << command;
  Bytes out = ReadBytes(scratch / "output");
  return std::string(out.begin(), out.end());
}

std::string RunPython(const std::string& script, const ScratchDirectory& scratch) {
  WriteBytes(scratch / "script.py", Bytes(script.begin(), script.end()));
  return RunForOutput(Python() + " " + ShellQuote(scratch / "script.py"), scratch);
}

// FreeType reads a bitmap font of one 8-pixel strike: its metrics, and every
// glyph's cell as the font's ink.
void ExpectFreeTypeReadsTheStrike(const Bytes& file, const FontImage& font, const std::string& what) {
  SCOPED_TRACE(what);
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face;
  ASSERT_EQ(FT_New_Memory_Face(library, file.data(), static_cast<FT_Long>(file.size()), 0, &face), 0);
  ASSERT_EQ(face->num_fixed_sizes, 1);
  EXPECT_EQ(face->available_sizes[0].height, 8);
  ASSERT_EQ(FT_Select_Size(face, 0), 0);
  EXPECT_EQ(face->size->metrics.ascender, 7 * 64);
  EXPECT_EQ(face->size->metrics.descender, -1 * 64);
  for (int code = 32; code <= LastCode; ++code) {
    FT_UInt index = FT_Get_Char_Index(face, UnicodeOfCode(code));
    ASSERT_NE(index, 0u) << code;
    ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME), 0);
    FT_GlyphSlot slot = face->glyph;
    EXPECT_EQ(slot->advance.x, 8 * 64);
    // A reader may crop a glyph to its ink: each pixel of the cell from where
    // the bitmap lies, blank outside it.
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        int y = slot->bitmap_top - 7 + r, x = c - slot->bitmap_left;
        bool ink = y >= 0 && x >= 0 && y < static_cast<int>(slot->bitmap.rows) &&
                   x < static_cast<int>(slot->bitmap.width) &&
                   (slot->bitmap.buffer[y * slot->bitmap.pitch + x / 8] & (0x80 >> (x % 8)));
        EXPECT_EQ(ink, code != 32 && IsInk(font, code, r, c)) << "code " << code << " row " << r << " column " << c;
      }
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

TEST(OutsideReaders, FreeTypeReadsTheBdfWithItsMetricsAndEveryGlyph) {
  for (const FontImage& font : {SampleMonoFont(), SampleColourFont()}) {
    Bytes bdf = ExportBdf(font);
    ExpectFreeTypeReadsTheStrike(bdf, font, "bdf");
    // And as the whole cell, as the BDF gives it.
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Memory_Face(library, bdf.data(), static_cast<FT_Long>(bdf.size()), 0, &face), 0);
    ASSERT_EQ(FT_Select_Size(face, 0), 0);
    ASSERT_EQ(FT_Load_Char(face, 'A', FT_LOAD_RENDER | FT_LOAD_MONOCHROME), 0);
    EXPECT_EQ(face->glyph->bitmap.rows, 8u);
    EXPECT_EQ(face->glyph->bitmap.width, 8u);
    EXPECT_EQ(face->glyph->bitmap_top, 7);
    EXPECT_EQ(face->glyph->bitmap_left, 0);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
}

// X11's fonttosfnt makes an OpenType bitmap font of the BDF, with the names
// given and without (it cannot take an empty property), which FreeType reads
// as the font.
TEST(OutsideReaders, FonttosfntConvertsTheBdf) {
  FontNames names;
  names.Family = "Named";
  names.Copyright = "(c) 2027 Someone";
  for (const FontNames& given : {FontNames{}, names}) {
    ScratchDirectory scratch;
    FontImage font = SampleColourFont();
    WriteBytes(scratch / "f.bdf", ExportBdf(font, given));
    ASSERT_EQ(RunShell("fonttosfnt -o " + ShellQuote(scratch / "f.otb") + " " + ShellQuote(scratch / "f.bdf")), 0);
    ExpectFreeTypeReadsTheStrike(ReadBytes(scratch / "f.otb"), font, "fonttosfnt of the bdf");
  }
}

// A reader draws a character the font lacks as the font's default character:
// ours is the blank space, which the font holds.
TEST(OutsideReaders, FreeTypeFindsTheBdfsDefaultCharacterIsTheBlankSpace) {
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  Bytes bdf = ExportBdf(SampleColourFont());
  FT_Face face;
  ASSERT_EQ(FT_New_Memory_Face(library, bdf.data(), static_cast<FT_Long>(bdf.size()), 0, &face), 0);
  BDF_PropertyRec property;
  ASSERT_EQ(FT_Get_BDF_Property(face, "DEFAULT_CHAR", &property), 0) << "no DEFAULT_CHAR";
  ASSERT_TRUE(property.type == BDF_PROPERTY_TYPE_INTEGER || property.type == BDF_PROPERTY_TYPE_CARDINAL);
  EXPECT_EQ(
      property.type == BDF_PROPERTY_TYPE_INTEGER ? property.u.integer : static_cast<FT_Int32>(property.u.cardinal), 32);
  ASSERT_EQ(FT_Select_Size(face, 0), 0);
  FT_UInt index = FT_Get_Char_Index(face, 32);
  ASSERT_NE(index, 0u);
  ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME), 0);
  for (unsigned r = 0; r < face->glyph->bitmap.rows; ++r)
    EXPECT_EQ(face->glyph->bitmap.buffer[r * face->glyph->bitmap.pitch], 0) << r;
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

TEST(OutsideReaders, PilReadsTheBdf) {
  ScratchDirectory scratch;
  FontImage font = SampleColourFont();
  WriteBytes(scratch / "f.bdf", ExportBdf(font));
  // PIL keeps codes below 256 only, so the house (U+2302) is not among them.
  std::string rows = RunPython(
      "from PIL import BdfFontFile\n"
      "font = BdfFontFile.BdfFontFile(open('" +
          scratch / "f.bdf" +
          "', 'rb'))\n"
          "for code in list(range(33, 127)) + [0xC7, 0xFC, 0xE9, 0xE2, 0xE4]:\n"
          "    advance, box, source, image = font.glyph[code]\n"
          "    assert advance == (8, 0) and image.size == (8, 8), (code, advance, image.size)\n"
          "    rows = [sum(128 >> x for x in range(8) if image.getpixel((x, y))) for y in range(8)]\n"
          "    print(str(code) + ':', ' '.join(str(r) for r in rows))\n",
      scratch);
  EXPECT_EQ(rows, ExpectedInkRows(font, false));
}

TEST(OutsideReaders, PilReadsThePngSheetsOfBothModes) {
  ScratchDirectory scratch;
  for (const FontImage& font : {SampleMonoFont(), SampleColourFont()}) {
    bool colour = IsColourImage(font.Mode);
    WriteBytes(scratch / "sheet.png", ExportPngSheet(font, {2, true}));
    std::string result = RunPython(
        "from PIL import Image\n"
        "im = Image.open('" +
            scratch / "sheet.png" +
            "')\n"
            "print(im.mode, im.size, len(im.getpalette()) // 3)\n"
            "rgba = im.convert('RGBA')\n"
            "for g in range(100):\n"
            "    left, top = 1 + g % 10 * 17, 1 + g // 10 * 17\n"
            "    print(' '.join(str(im.getpixel((left + x * 2, top + y * 2))) + '/' + str(rgba.getpixel((left + x * 2 "
            "+ 1, top + y * 2 + 1))[3])"
            " for y in range(8) for x in range(8)))\n",
        scratch);
    std::ostringstream expected;
    expected << "P (171, 171) " << (colour ? 17 : 3) << "\n";
    for (int code = FirstCode; code <= LastCode; ++code)
      for (int i = 0; i < 64; ++i) {
        int pixel = colour ? PixelAt(font, code, i / 8, i % 8) : IsInk(font, code, i / 8, i % 8);
        expected << pixel << "/" << (colour || pixel ? 255 : 0) << (i == 63 ? "\n" : " ");
      }
    EXPECT_EQ(result, expected.str()) << (colour ? "Colour" : "Mono");
  }
}

TEST(OutsideReaders, LibpngReadsTheSheetInTheFontsColours) {
  FontImage font = SampleColourFont();
  Bytes png = ExportPngSheet(font, {3, false});
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_memory(&image, png.data(), png.size()), 0);
  image.format = PNG_FORMAT_RGBA;
  ASSERT_EQ(image.width, 240u);
  Bytes rgba(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr), 0);
  for (int code = FirstCode; code <= LastCode; ++code)
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        size_t at = (static_cast<size_t>(CellTop(code, {3, false}) + y) * 240 + CellLeft(code, {3, false}) + x) * 4;
        PaletteColour expected = FontColour(font, PixelAt(font, code, y / 3, x / 3));
        ASSERT_EQ((PaletteColour{rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]}), expected) << code;
      }
}

TEST(OutsideReaders, TheCHeaderCompilesCleanAsC99AndCxxAndPrintsTheRows) {
  ScratchDirectory scratch;
  for (const FontImage& font : {SampleMonoFont(), SampleColourFont()}) {
    bool colour = IsColourImage(font.Mode);
    WriteBytes(scratch / "tiny_font.h", ExportCHeader(font, "tiny_font"));
    std::string program =
        "#include <stdio.h>\n#include \"tiny_font.h\"\n#include \"tiny_font.h\"\n"
        "int main(void) {\n  int g, r, k;\n"
        "  for (g = 0; g < TINY_FONT_GLYPHS; ++g) {\n    printf(\"%d:\", TINY_FONT_FIRST_CODE + g);\n"
        "    for (r = 0; r < TINY_FONT_HEIGHT; ++r) {\n" +
        std::string(colour ? "      for (k = 0; k < 8; ++k) printf(\" %d\", (tiny_font_glyphs[g][r][k / 2] >> (k % 2 ? "
                             "0 : 4)) & 15);\n"
                           : "      k = 0; printf(\" %d\", tiny_font_glyph(TINY_FONT_FIRST_CODE + g)[r] + k);\n") +
        "    }\n    printf(\"\\n\");\n  }\n" +
        std::string(colour ? "  for (k = 0; k < 16; ++k) printf(\"%d %d %d\\n\", tiny_font_palette[k][0], "
                             "tiny_font_palette[k][1], tiny_font_palette[k][2]);\n"
                           : "") +
        "  return 0;\n}\n";
    WriteBytes(scratch / "main.c", Bytes(program.begin(), program.end()));
    std::filesystem::copy_file(scratch / "main.c", scratch / "main.cpp",
                               std::filesystem::copy_options::overwrite_existing);
    std::ostringstream expected;
    for (int code = FirstCode; code <= LastCode; ++code) {
      expected << code << ":";
      for (int r = 0; r < 8; ++r)
        if (colour)
          for (int c = 0; c < 8; ++c) expected << " " << int(PixelAt(font, code, r, c));
        else expected << " " << int(InkRow(font, code, r));
      expected << "\n";
    }
    if (colour)
      for (int i = 0; i < 16; ++i)
        expected << int(FontColour(font, i).Red) << " " << int(FontColour(font, i).Green) << " "
                 << int(FontColour(font, i).Blue) << "\n";
    // A second file that includes the header and uses nothing of it: no warning either.
    std::string other =
        "#include \"tiny_font.h\"\nint tiny_font_unused(void);\nint tiny_font_unused(void) { return 0; }\n";
    WriteBytes(scratch / "other.c", Bytes(other.begin(), other.end()));
    std::filesystem::copy_file(scratch / "other.c", scratch / "other.cpp",
                               std::filesystem::copy_options::overwrite_existing);
    for (const std::string& compiler : {"cc -std=c99 " + scratch / "main.c" + " " + scratch / "other.c",
                                        "c++ -std=c++17 " + scratch / "main.cpp" + " " + scratch / "other.cpp"}) {
      std::string build = compiler + " -Wall -Wextra -pedantic -Werror -o " + ShellQuote(scratch / "main") + " 2>&1";
      EXPECT_EQ(RunForOutput(build, scratch), "") << compiler;
      EXPECT_EQ(RunForOutput(ShellQuote(scratch / "main"), scratch), expected.str()) << compiler;
    }
  }
}

TEST(OutsideReaders, Bdf2psfMakesTheSamePsfFromOurBdf) {
  ScratchDirectory scratch;
  FontImage font = SampleColourFont();
  WriteBytes(scratch / "f.bdf", ExportBdf(font));
  WriteBytes(scratch / "ours.psf", ExportPsf(font));
  std::string set;
  for (int code = 32; code <= LastCode; ++code) {
    std::ostringstream line;
    line << "U+" << std::hex << std::uppercase << std::setw(4) << std::setfill('0') << uint32_t(UnicodeOfCode(code))
         << "\n";
    set += line.str();
  }
  WriteBytes(scratch / "glyfo.set", Bytes(set.begin(), set.end()));
  ASSERT_EQ(
      RunShell("bdf2psf --fb " + ShellQuote(scratch / "f.bdf") + " /usr/share/bdf2psf/standard.equivalents " +
               ShellQuote(scratch / "glyfo.set") + " 256 " + ShellQuote(scratch / "theirs.psf") + " >/dev/null 2>&1"),
      0);
  EXPECT_EQ(RunForOutput(Python() + " " + ShellQuote(PsfGlyphsScript()) + " " + ShellQuote(scratch / "ours.psf") + " " +
                             ShellQuote(scratch / "theirs.psf"),
                         scratch),
            "same 100 of 100 in both 100\n");
}

// FontForge writes a box as tight as the ink (7 8 1 -1 for fonts that leave
// the left column blank), with each glyph's BBX from its origin.
TEST(OutsideReaders, ABdfSavedByFontForgeComesBackWithTheSameGlyphs) {
  FontImage light;
  Bytes lightImage = ReadBytes(std::string(GLYFO_SOURCE_DIR) + "/fonts/LIGHT.GLY");
  ASSERT_EQ(DecodeFontImage(lightImage.data(), lightImage.size(), light), FontImageCheck::Whole);
  ScratchDirectory scratch;
  std::string boxes;
  for (const auto& [name, font] :
       {std::pair{"light", light}, std::pair{"mono", SampleMonoFont()}, std::pair{"colour", SampleColourFont()}}) {
    SCOPED_TRACE(name);
    std::string in = scratch / (std::string(name) + ".bdf"), out = scratch / (std::string(name) + "-ff.bdf");
    WriteBytes(in, ExportBdf(font));
    // FontForge names a bitmap font it generates by its size: NAME-8.bdf.
    ASSERT_EQ(RunShell("fontforge -quiet -lang=ff -c 'Open($1); Generate($2)' " + ShellQuote(in) + " " +
                       ShellQuote(out) + " > /dev/null 2>&1"),
              0);
    Bytes saved = ReadBytes(scratch / (std::string(name) + "-ff-8.bdf"));
    std::string text(saved.begin(), saved.end());
    ASSERT_NE(text.find("FONTBOUNDINGBOX "), std::string::npos);
    boxes += text.substr(text.find("FONTBOUNDINGBOX "),
                         text.find('\n', text.find("FONTBOUNDINGBOX ")) - text.find("FONTBOUNDINGBOX ")) +
             "\n";
    FontImport back = ImportBdf(saved);
    ASSERT_EQ(back.Error, "");
    for (int code = FirstCode; code <= LastCode; ++code)
      for (int r = 0; r < CellSize; ++r)
        ASSERT_EQ(InkRow(back.Font, code, r), InkRow(font, code, r)) << code << " row " << r;
  }
  EXPECT_NE(boxes.find("FONTBOUNDINGBOX 7 8 1 -1\n"), std::string::npos) << "no tight box was tried: " << boxes;
}

TEST(OutsideReaders, BmFontDescriptorAgreesWithItsPage) {
  FontImage font = SampleColourFont();
  BmFont bm = ExportBmFont(font, 2, "page_0.png");
  PngPicture page;
  ASSERT_EQ(DecodePng(bm.Page, page, 1 << 14), "");
  std::istringstream lines(std::string(bm.Descriptor.begin(), bm.Descriptor.end()));
  std::string line;
  int chars = 0;
  while (std::getline(lines, line)) {
    auto value = [&](const std::string& key) {
      size_t at = line.find(" " + key + "=");
      EXPECT_NE(at, std::string::npos) << key << " in " << line;
      return std::stoi(line.substr(at + key.size() + 2));
    };
    if (line.rfind("common ", 0) == 0) {
      EXPECT_EQ(value("scaleW"), page.Width);
      EXPECT_EQ(value("scaleH"), page.Height);
      EXPECT_EQ(value("lineHeight"), 16);
      EXPECT_EQ(value("base"), 14);
    } else if (line.rfind("page ", 0) == 0) {
      EXPECT_EQ(line, "page id=0 file=\"page_0.png\"");
    } else if (line.rfind("char ", 0) == 0) {
      ++chars;
      int id = value("id"), code = CodeOfUnicode(static_cast<char32_t>(id));
      ASSERT_GE(code, 32) << line;
      EXPECT_EQ(value("xadvance"), 16);
      if (code == 32) continue;
      ASSERT_EQ(value("width"), 16);
      ASSERT_EQ(value("height"), 16);
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          ASSERT_EQ(page.Pixels[static_cast<size_t>(value("y") + y) * page.Width + value("x") + x],
                    PixelAt(font, code, y / 2, x / 2))
              << line;
    }
  }
  EXPECT_EQ(chars, 101);
}

}  // namespace

// kbd's psfgettable reads the Unicode table: each glyph lists its own
// character and the usual look-alikes, every one of them an equivalent that
// bdf2psf's table of equivalents names in the same class.
unsigned Hex(const std::string& digits) { return static_cast<unsigned>(std::stoul(digits, nullptr, 16)); }

TEST(OutsideReaders, PsfgettableListsTheUsualEquivalentsOfEachGlyph) {
  ScratchDirectory scratch;
  WriteBytes(scratch / "f.psf", ExportPsf(SampleMonoFont()));
  std::string table = RunForOutput("psfgettable " + ShellQuote(scratch / "f.psf") + " -", scratch);
  std::map<unsigned, std::set<unsigned>> listed;  // position: characters
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("0x", 0) != 0) continue;
    std::istringstream words(line);
    std::string position, point;
    words >> position;
    while (words >> point) listed[Hex(position)].insert(Hex(point.substr(2)));
  }
  EXPECT_EQ(listed[0x20].count(0xA0), 1u);    // no-break space
  EXPECT_EQ(listed[0x2D].count(0x2212), 1u);  // minus sign
  EXPECT_EQ(listed['A'].count(0x410), 1u);    // Cyrillic A
  EXPECT_EQ(listed['K'].count(0x212A), 1u);   // Kelvin sign
  std::map<unsigned, std::set<unsigned>> classOf;
  std::ifstream equivalents("/usr/share/bdf2psf/standard.equivalents");
  for (std::string line; std::getline(equivalents, line);) {
    std::set<unsigned> members;
    std::istringstream words(line.substr(0, line.find('#')));
    for (std::string word; words >> word;)
      if (word.rfind("U+", 0) == 0) members.insert(Hex(word.substr(2)));
    for (unsigned member : members) classOf[member].insert(members.begin(), members.end());
  }
  int extra = 0;
  for (int code = 32; code <= LastCode; ++code) {
    unsigned own = UnicodeOfCode(code);
    ASSERT_EQ(listed[static_cast<unsigned>(code)].count(own), 1u) << code;
    for (unsigned point : listed[static_cast<unsigned>(code)]) {
      if (point == own) continue;
      ++extra;
      EXPECT_EQ(classOf[own].count(point), 1u) << "U+" << std::hex << point << " as code " << std::dec << code;
    }
  }
  EXPECT_GT(extra, 50);
}
