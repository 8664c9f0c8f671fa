// Windows raster fonts: FreeType's Windows font driver reads the .FNT and
// .FON exports (FontForge the .FON), and the import reads them back, their
// face name and every glyph.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_WINFONTS_H

#include <set>
#include <sstream>

#include "format_test_support.h"
#include "formats/windows_fnt.h"

namespace {

// Each glyph of a BDF (by its code, the baseline under row 7) against the
// font's ink, and every code 32 to 132 there.
void ExpectBdfHoldsTheCells(const Bytes& bdf, const FontImage& font) {
  std::istringstream in(std::string(bdf.begin(), bdf.end()));
  std::set<int> seen;
  std::string word;
  int code = -1, width = 0, height = 0, left = 0, bottom = 0;
  while (in >> word) {
    if (word == "ENCODING") {
      in >> code;
    } else if (word == "BBX") {
      in >> width >> height >> left >> bottom;
    } else if (word == "BITMAP") {
      uint8_t rows[8] = {};
      for (int i = 0; i < height && in >> word; ++i) {
        int row = 7 - bottom - height + i;
        ASSERT_TRUE(row >= 0 && row < 8 && left >= 0 && left + width <= 8) << "code " << code;
        // A row's first byte holds the box's leftmost eight pixels.
        rows[row] = static_cast<uint8_t>(std::stoul(word.substr(0, 2), nullptr, 16) >> left);
      }
      ASSERT_TRUE(code >= 32 && code <= LastCode) << code;
      seen.insert(code);
      for (int r = 0; r < 8; ++r)
        EXPECT_EQ(rows[r], code == 32 ? 0 : InkRow(font, code, r)) << "code " << code << " row " << r;
    }
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(LastCode - 32 + 1));
}

TEST(WindowsFnt, FreeTypeReadsTheExportAsAnOemFontOfItsPixels) {
  FontNames names = TinyNames();
  FontImage font = SampleColourFont();
  FreeTypeFace face(ExportWindowsFnt(font, names));
  ASSERT_NE(face.Face, nullptr);
  EXPECT_EQ(std::string(face.Face->family_name), "Tiny");
  FT_WinFNT_HeaderRec header;
  ASSERT_EQ(FT_Get_WinFNT_Header(face.Face, &header), 0);
  EXPECT_EQ(header.charset, FT_WinFNT_ID_OEM);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.copyright)), "(c) 2027 Someone");
  EXPECT_EQ(header.ascent, 7);
  ASSERT_EQ(face.Face->num_fixed_sizes, 1);
  ASSERT_EQ(FT_Select_Size(face.Face, 0), 0);
  // An OEM font's one character map has no encoding FreeType picks by itself.
  ASSERT_EQ(face.Face->num_charmaps, 1);
  ASSERT_EQ(FT_Set_Charmap(face.Face, face.Face->charmaps[0]), 0);
  // An OEM font's characters are its code page 437 positions.
  ExpectFreeTypeDrawsTheCells(face.Face, font, [](int code) { return static_cast<unsigned long>(code); });
}

TEST(WindowsFnt, FreeTypeAndFontForgeReadTheFonExportAndTheImportReadsItBack) {
  FontNames names;
  names.Family = "Tiny Light";
  FontImage font = SampleColourFont();
  Bytes fon = ExportWindowsFon(font, names);
  ASSERT_GE(fon.size(), 2u);
  EXPECT_EQ(std::string(fon.begin(), fon.begin() + 2), "MZ");
  std::string text(fon.begin(), fon.end());
  EXPECT_NE(text.find("FONTRES 100,96,96 : Tiny Light 8"), std::string::npos);
  {
    FreeTypeFace face(fon);
    ASSERT_NE(face.Face, nullptr);
    EXPECT_EQ(face.Face->num_faces, 1);
    EXPECT_EQ(std::string(face.Face->family_name), "Tiny Light");
    FT_WinFNT_HeaderRec header;
    ASSERT_EQ(FT_Get_WinFNT_Header(face.Face, &header), 0);
    EXPECT_EQ(header.charset, FT_WinFNT_ID_OEM);
    ASSERT_EQ(FT_Select_Size(face.Face, 0), 0);
    ASSERT_EQ(FT_Set_Charmap(face.Face, face.Face->charmaps[0]), 0);
    ExpectFreeTypeDrawsTheCells(face.Face, font, [](int code) { return static_cast<unsigned long>(code); });
  }
  ScratchDirectory scratch;
  WriteBytes(scratch / "f.fon", fon);
  // FontForge writes its reading of the strike out as BDF, whose glyphs are
  // then compared with the font's, pixel by pixel.
  ASSERT_EQ(RunShell("fontforge -lang=py -c \"import fontforge, sys; f = fontforge.open(sys.argv[1]); "
                     "assert f.familyname == 'Tiny Light', f.familyname; assert list(f.bitmapSizes) == [8]; "
                     "f.generate(sys.argv[2], bitmap_type='bdf')\" " +
                     ShellQuote(scratch / "f.fon") + " " + ShellQuote(scratch / "ff.") + " > /dev/null 2>&1"),
            0);
  ExpectBdfHoldsTheCells(ReadBytes(scratch / "ff-8.bdf"), font);
  FontImport back = ImportWindowsFont(fon);
  ASSERT_EQ(back.Error, "");
  ExpectSameFont(back.Font, InkOf(font), "fon");
  EXPECT_EQ(DescriptionText(back.Font), "Tiny Light");
}

TEST(WindowsFnt, TheImportReadsTheExportAndRefusesWhatItCannotRead) {
  FontImage font = SampleColourFont();
  SetDescription(font, "Tiny");
  Bytes fnt = ExportWindowsFnt(font);
  FontImport back = ImportWindowsFont(fnt);
  ASSERT_EQ(back.Error, "");
  ExpectSameFont(back.Font, InkOf(font), "fnt");
  EXPECT_EQ(DescriptionText(back.Font), "Tiny");
  Bytes vector = fnt, version1 = fnt, bmfont = {'i', 'n', 'f', 'o', ' ', 'f', 'a', 'c', 'e'};
  vector[66] = 1;
  version1[1] = 1;
  Bytes cut(fnt.begin(), fnt.begin() + 200), fon = {'M', 'Z'};
  fon.resize(0x40, 0);
  const std::pair<Bytes, std::string> cases[] = {
      {vector, "is a vector font"},
      {version1, "of version 1.0; glyfo-font reads 2.0 and 3.0"},
      {bmfont, "is a BMFont descriptor"},
      {cut, "is cut short inside its character table"},
      {fon, "no NE header"},
  };
  for (const auto& [bytes, said] : cases) {
    FontImport import = ImportWindowsFont(bytes);
    EXPECT_NE(import.Error.find(said), std::string::npos) << said << ": " << import.Error;
  }
}

}  // namespace

namespace {

// A .FON as small as FreeType takes it: an MZ stub, an NE header and a
// resource table of font resources (shift 4), each FNT at its offset.
Bytes FonOf(const std::vector<Bytes>& fonts) {
  Bytes fon(0x40, 0);
  fon[0] = 'M';
  fon[1] = 'Z';
  fon[0x3C] = 0x40;
  Bytes ne(0x40, 0);
  ne[0] = 'N';
  ne[1] = 'E';
  ne[0x24] = 0x40;  // the resource table, after the header
  size_t tableSize = 2 + 8 + 12 * fonts.size() + 2 + 1;
  ne[0x26] = static_cast<uint8_t>(0x40 + tableSize);  // the resident names: none
  ne[0x28] = ne[0x26];
  ne[0x2A] = ne[0x26];
  Bytes table = {4, 0, 0x08, 0x80, static_cast<uint8_t>(fonts.size()), 0, 0, 0, 0, 0};
  size_t at = (0x80 + tableSize + 15) / 16 * 16;
  Bytes data;
  for (size_t i = 0; i < fonts.size(); ++i) {
    size_t offset = at + data.size(), length = (fonts[i].size() + 15) / 16;
    for (size_t value : {offset >> 4, length, size_t{0x1C30}, size_t{0x8001 + i}, size_t{0}, size_t{0}}) {
      table.push_back(static_cast<uint8_t>(value));
      table.push_back(static_cast<uint8_t>(value >> 8));
    }
    data.insert(data.end(), fonts[i].begin(), fonts[i].end());
    data.resize((data.size() + 15) / 16 * 16, 0);
  }
  table.insert(table.end(), {0, 0, 0});
  fon.insert(fon.end(), ne.begin(), ne.end());
  fon.insert(fon.end(), table.begin(), table.end());
  fon.resize(at, 0);
  fon.insert(fon.end(), data.begin(), data.end());
  return fon;
}

TEST(WindowsFnt, AFonIsReadByItsFirstFontThatFitsAsFreeTypeReadsIt) {
  FontImage small = SampleMonoFont(), large = SampleColourFont();
  SetDescription(small, "Small");
  Bytes tall = ExportWindowsFnt(large);
  tall[88] = 16;  // sixteen rows a glyph, the next glyph's in the lower half: the first resource does not fit
  Bytes fon = FonOf({tall, ExportWindowsFnt(small)});
  FreeTypeFace face(fon);
  ASSERT_NE(face.Face, nullptr) << "FreeType does not take the .FON";
  EXPECT_EQ(face.Face->num_faces, 2);
  FontImport import = ImportWindowsFont(fon);
  ASSERT_EQ(import.Error, "");
  EXPECT_EQ(DescriptionText(import.Font), "Small");
  EXPECT_EQ(import.Font.Glyphs, InkOf(small).Glyphs);
}

}  // namespace
