// PCF as the X11 tools and FreeType read and write it: pcf2bdf and FreeType
// read the export, and the import reads what bdftopcf makes in each of its
// byte orders, bit orders, paddings and units.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H

#include "format_test_support.h"
#include "formats/bdf.h"
#include "formats/pcf.h"

namespace {

TEST(Pcf, FreeTypeReadsTheExportWithItsNamesMetricsAndEveryGlyph) {
  FontNames names = TinyNames();
  FontImage font = SampleColourFont();
  FreeTypeFace face(ExportPcf(font, names));
  ASSERT_NE(face.Face, nullptr);
  EXPECT_EQ(std::string(face.Face->family_name), "Tiny");
  BDF_PropertyRec copyright;
  ASSERT_EQ(FT_Get_BDF_Property(face.Face, "COPYRIGHT", &copyright), 0);
  EXPECT_EQ(std::string(copyright.u.atom), "(c) 2027 Someone");
  ASSERT_EQ(face.Face->num_fixed_sizes, 1);
  ASSERT_EQ(FT_Select_Size(face.Face, 0), 0);
  EXPECT_EQ(face.Face->size->metrics.ascender, 7 * 64);
  EXPECT_EQ(face.Face->size->metrics.descender, -64);
  ExpectFreeTypeDrawsTheCells(face.Face, font,
                              [](int code) { return static_cast<unsigned long>(UnicodeOfCode(code)); });
}

TEST(Pcf, Pcf2bdfReadsTheExportAndTheImportReadsBdftopcfsInEveryLayout) {
  ScratchDirectory scratch;
  FontImage font = SampleColourFont();
  SetDescription(font, "Tiny");
  WriteBytes(scratch / "ours.pcf", ExportPcf(font));
  ASSERT_EQ(RunShell("pcf2bdf -o " + ShellQuote(scratch / "back.bdf") + " " + ShellQuote(scratch / "ours.pcf")), 0);
  FontImport back = ImportBdf(ReadBytes(scratch / "back.bdf"));
  ASSERT_EQ(back.Error, "");
  ExpectSameFont(back.Font, InkOf(font), "pcf2bdf of the export");
  EXPECT_EQ(DescriptionText(back.Font), "Tiny");
  WriteBytes(scratch / "f.bdf", ExportBdf(font));
  // bdftopcf's layouts: rows padded to 1 to 4 bytes, units of 1 to 4, either
  // bit and byte order (its 8-byte padding pcf2bdf cannot read back either).
  for (std::string layout :
       {"-p1 -u1 -m -M", "-p4 -u4 -l -L", "-p2 -u2 -m -L", "-p4 -u4 -m -L", "-p4 -u2 -l -M", "-p1 -u1 -l -M"}) {
    std::string pcf = scratch / "theirs.pcf";
    ASSERT_EQ(RunShell("bdftopcf " + layout + " -o " + ShellQuote(pcf) + " " + ShellQuote(scratch / "f.bdf")), 0)
        << layout;
    for (bool packed : {false, true}) {
      if (packed) {
        ASSERT_EQ(RunShell("gzip -f9n " + ShellQuote(pcf)), 0);
      }
      FontImport import = ImportPcf(ReadBytes(packed ? pcf + ".gz" : pcf));
      ASSERT_EQ(import.Error, "") << layout;
      ExpectSameFont(import.Font, InkOf(font), "bdftopcf " + layout + (packed ? ", gzip" : ""));
      EXPECT_EQ(DescriptionText(import.Font), "Tiny") << layout;
    }
  }
}

TEST(Pcf, ARefusalSaysWhatIsWrongInOneLine) {
  Bytes good = ExportPcf(SampleMonoFont());
  Bytes notPcf = {'S', 'T', 'A', 'R', 'T', 'F', 'O', 'N'}, noTables = {1, 'f', 'c', 'p', 0, 0, 0, 0};
  Bytes shortContents(good.begin(), good.begin() + 40), shortTables(good.begin(), good.end() - 2000);
  const std::pair<Bytes, std::string> cases[] = {{notPcf, "is not a PCF font"},
                                                 {noTables, "has no metrics table"},
                                                 {shortContents, "is cut short inside its table of contents"},
                                                 {shortTables, "starts past its end"}};
  for (const auto& [bytes, said] : cases) {
    FontImport import = ImportPcf(bytes);
    EXPECT_NE(import.Error.find(said), std::string::npos) << said << ": " << import.Error;
    EXPECT_EQ(import.Error.find('\n'), std::string::npos);
  }
}

}  // namespace
