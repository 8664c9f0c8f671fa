// import(export(font)) gives the font back, for every format and both modes.
#include "format_test_support.h"
#include "formats/bdf.h"
#include "formats/png_sheet.h"
#include "formats/psf.h"
#include "formats/raw.h"

namespace {

struct TwoColourFormat {
  const char* Name;
  Bytes (*Export)(const FontImage&);
  FontImport (*Import)(const Bytes&);
};

const TwoColourFormat TwoColourFormats[] = {
    {"bdf", [](const FontImage& font) { return ExportBdf(font); }, [](const Bytes& b) { return ImportBdf(b); }},
    {"psf", ExportPsf, [](const Bytes& b) { return ImportPsf(b); }},
    {"raw", ExportRaw, ImportRaw}};

TEST(FormatRoundTrip, TwoColourFormatsGiveBackMonoFontsAndTheInkOfColourFonts) {
  for (const auto& format : TwoColourFormats)
    for (const FontImage& font : {SampleMonoFont(), SampleColourFont()}) {
      FontImport back = format.Import(format.Export(font));
      ASSERT_EQ(back.Error, "") << format.Name;
      ExpectSameFont(back.Font, InkOf(font), format.Name);
    }
}

TEST(FormatRoundTrip, BdfCarriesTheDescription) {
  FontImage font = SampleMonoFont();
  SetDescription(font, "Tiny \"quoted\" font");
  EXPECT_EQ(DescriptionText(ImportBdf(ExportBdf(font)).Font), "Tiny \"quoted\" font");
}

TEST(FormatRoundTrip, PngSheetsGiveBackBothModesAtEveryScaleWithAndWithoutGrid) {
  for (SheetLayout layout : {SheetLayout{1, false}, SheetLayout{1, true}, SheetLayout{3, false}, SheetLayout{4, true}})
    for (const FontImage& font : {SampleMonoFont(), SampleColourFont()}) {
      bool colour = IsColourImage(font.Mode);
      std::string what = std::string(colour ? "Colour" : "Mono") + " scale " + std::to_string(layout.Scale) +
                         (layout.Grid ? " grid" : "");
      FontImport back = ImportPngSheet(ExportPngSheet(font, layout), colour);
      ASSERT_EQ(back.Error, "") << what;
      ExpectSameFont(back.Font, font, what);
    }
}

TEST(FormatRoundTrip, ColourSheetKeepsIndicesWhenPaletteEntriesRepeat) {
  FontImage font = SampleColourFont();
  font.Palette.fill(0);  // a fresh Colour font: all 16 entries black
  FontImport back = ImportPngSheet(ExportPngSheet(font, {2, false}), true);
  ASSERT_EQ(back.Error, "");
  ExpectSameFont(back.Font, font, "all-black palette");
}

TEST(FormatRoundTrip, MonoFontWithPixelsAboveOneExportsThemAsInk) {
  FontImage font = SampleMonoFont();
  for (size_t i = 0; i < font.Glyphs.size(); ++i)
    if (font.Glyphs[i]) font.Glyphs[i] = static_cast<uint8_t>(2 + i % 14);
  for (const auto& format : TwoColourFormats)
    ExpectSameFont(format.Import(format.Export(font)).Font, InkOf(font), format.Name);
  ExpectSameFont(ImportPngSheet(ExportPngSheet(font, {}), false).Font, InkOf(font), "png");
}

}  // namespace
