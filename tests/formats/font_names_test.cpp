// The names a designer gives (--family, --copyright, --version, --vendor) and
// the description, as FreeType reads them from the outline and bitmap fonts.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include "format_test_support.h"
#include "formats/bdf.h"
#include "formats/colr.h"
#include "formats/ttf.h"

namespace {

struct NamedFace : FreeTypeFace {
  explicit NamedFace(Bytes data) : FreeTypeFace(std::move(data)) {}

  // A Windows Unicode name, as ASCII ('?' for others); "" when the font has none.
  std::string Name(FT_UShort id) const {
    for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(Face); ++i) {
      FT_SfntName name;
      if (FT_Get_Sfnt_Name(Face, i, &name) != 0 || name.name_id != id || name.platform_id != TT_PLATFORM_MICROSOFT)
        continue;
      std::string text;
      for (FT_UInt at = 0; at + 1 < name.string_len; at += 2) {
        unsigned point = name.string[at] << 8 | name.string[at + 1];
        text += point < 128 ? static_cast<char>(point) : '?';
      }
      return text;
    }
    return "";
  }
  std::string Property(const char* name) const {
    BDF_PropertyRec property;
    if (FT_Get_BDF_Property(Face, name, &property) != 0) return "(none)";
    return property.type == BDF_PROPERTY_TYPE_ATOM && property.u.atom ? property.u.atom : "(not a string)";
  }
};

FontNames Given() {
  FontNames names;
  names.Family = "Tiny Ember";
  names.Copyright = "(c) 2027 A. Designer";
  names.Version = "2.5";
  names.Vendor = "ADSG";
  return names;
}

TEST(FontNames, TheOutlineFontsCarryTheGivenNames) {
  for (bool colour : {false, true}) {
    FontImage font = colour ? SampleColourFont() : SampleMonoFont();
    NamedFace face(colour ? ExportColr(font, Given()) : ExportTtf(font, Given()));
    std::string family = colour ? "Tiny Ember Color" : "Tiny Ember";
    EXPECT_EQ(std::string(face.Face->family_name), family);
    EXPECT_EQ(face.Name(TT_NAME_ID_COPYRIGHT), "(c) 2027 A. Designer");
    EXPECT_EQ(face.Name(TT_NAME_ID_VERSION_STRING), "Version 2.5");
    EXPECT_EQ(face.Name(TT_NAME_ID_MANUFACTURER), "ADSG");
    EXPECT_EQ(face.Name(TT_NAME_ID_FULL_NAME), family);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face.Face, FT_SFNT_OS2));
    ASSERT_NE(os2, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(os2->achVendID), 4), "ADSG");
    auto* head = static_cast<TT_Header*>(FT_Get_Sfnt_Table(face.Face, FT_SFNT_HEAD));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->Font_Revision, 0x00028000);  // 2.5
  }
}

TEST(FontNames, WithoutNamesTheOutlineFontHasNoEmptyOnes) {
  FontImage font = SampleMonoFont();
  SetDescription(font, "Ember");
  NamedFace face(ExportTtf(font));
  EXPECT_EQ(std::string(face.Face->family_name), "Ember");
  EXPECT_EQ(face.Name(TT_NAME_ID_COPYRIGHT), "");
  EXPECT_EQ(face.Name(TT_NAME_ID_MANUFACTURER), "");
  EXPECT_EQ(face.Name(TT_NAME_ID_VERSION_STRING), "Version 1.0");
  for (FT_UInt i = 0; i < FT_Get_Sfnt_Name_Count(face.Face); ++i) {
    FT_SfntName name;
    ASSERT_EQ(FT_Get_Sfnt_Name(face.Face, i, &name), 0);
    EXPECT_GT(name.string_len, 0u) << "name " << name.name_id;
  }
}

TEST(FontNames, TheBdfCarriesTheGivenNames) {
  NamedFace face(ExportBdf(SampleMonoFont(), Given()));
  EXPECT_EQ(std::string(face.Face->family_name), "Tiny Ember");
  EXPECT_EQ(face.Property("FAMILY_NAME"), "Tiny Ember");
  EXPECT_EQ(face.Property("COPYRIGHT"), "(c) 2027 A. Designer");
  EXPECT_EQ(face.Property("FONT_VERSION"), "2.5");
  EXPECT_EQ(face.Property("FOUNDRY"), "ADSG");
}

// A NUL or control character in the description is the same '_' in every
// format, and the blanks that end it are no part of the name.
TEST(FontNames, EveryFormatMakesTheSameNameOfADescription) {
  FontImage font = SampleMonoFont();
  const char description[] = "AB\0C\tD\x7F  ";
  std::copy(description, description + sizeof description - 1, font.Description.begin());
  std::fill(font.Description.begin() + sizeof description - 1, font.Description.end(), ' ');
  NamedFace ttf(ExportTtf(font)), bdf(ExportBdf(font));
  EXPECT_EQ(std::string(ttf.Face->family_name), "AB_C_D_");
  EXPECT_EQ(std::string(bdf.Face->family_name), "AB_C_D_");
  EXPECT_EQ(bdf.Property("COPYRIGHT"), "(none)");  // no empty property either
}

TEST(FontNames, TheCommandLineGivesTheNamesAndSaysWhereTheyDoNotApply) {
  ScratchDirectory scratch;
  WriteBytes(scratch / "f.gly", EncodedFont(SampleMonoFont()));
  ToolRun made = RunFontTool(
      "export f.gly --to ttf --family 'Tiny Ember' --copyright '(c) 2027 A. Designer' --version 2.5 --vendor ADSG",
      scratch.Path);
  ASSERT_EQ(made.Exit, 0) << made.Err;
  NamedFace face(ReadBytes(scratch / "f.ttf"));
  EXPECT_EQ(std::string(face.Face->family_name), "Tiny Ember");
  EXPECT_EQ(face.Name(TT_NAME_ID_VERSION_STRING), "Version 2.5");
  // Without a command, --version is glyfo-font's own.
  EXPECT_EQ(RunFontTool("--version", scratch.Path).Out, "glyfo-font " GLYFO_VERSION "\n");
  ToolRun psf = RunFontTool("export f.gly --to psf --copyright x", scratch.Path);
  EXPECT_EQ(psf.Exit, 2);
  EXPECT_NE(psf.Err.find("--copyright does not apply to psf"), std::string::npos) << psf.Err;
}

}  // namespace
