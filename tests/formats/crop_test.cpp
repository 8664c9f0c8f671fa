// --crop: 8 rows and columns of a taller or wider font, the baseline on the
// cell's by default or from a row and column given, with a note.
#include "format_test_support.h"
#include "formats/psf.h"

namespace {

// A PSF2 font of 8 x 16 glyphs: capitals standing on row 11 (H from row 2),
// Q's tail and g's descender reaching row 14, everything else blank.
Bytes TallPsf() {
  Bytes psf = {0x72, 0xB5, 0x4A, 0x86};
  for (uint32_t field : {0u, 32u, 0u, 256u, 16u, 16u, 8u})
    for (int shift = 0; shift < 32; shift += 8) psf.push_back(static_cast<uint8_t>(field >> shift));
  psf.resize(32 + 256 * 16, 0);
  auto row = [&](int code, int r, uint8_t bits) { psf[static_cast<size_t>(32 + code * 16 + r)] = bits; };
  for (int code = 'A'; code <= 'Z'; ++code) row(code, 11, 0x81);
  for (int r = 2; r <= 11; ++r) row('H', r, 0x81);
  row('Q', 14, 0x04);
  for (int r = 5; r <= 14; ++r) row('g', r, 0x3C);
  return psf;
}

FontImage ImportedGly(const ScratchDirectory& scratch, const std::string& name) {
  Bytes image = ReadBytes(scratch / name);
  FontImage font;
  EXPECT_EQ(DecodeFontImage(image.data(), image.size(), font), FontImageCheck::Whole);
  return font;
}

TEST(Crop, TheBaselineOnTheCellsOrTheRowsAndColumnsGiven) {
  ScratchDirectory scratch;
  WriteBytes(scratch / "tall.psf", TallPsf());
  struct Case {
    std::string Option, Note;
    int Top;  // the source row that becomes the cell's top
  };
  const Case cases[] = {
      {"--crop",
       "is cropped to rows 5 to 12 and columns 0 to 7 (its baseline on the cell's); 15 pixels of ink outside "
       "them are lost",
       5},
      {"--crop=2,0", "is cropped to rows 2 to 9 and columns 0 to 7; 75 pixels of ink outside them are lost", 2},
  };
  for (const Case& c : cases) {
    ToolRun run = RunFontTool("import tall.psf -o out.gly --force " + c.Option, scratch.Path);
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_NE(run.Err.find("; it " + c.Note + "\n"), std::string::npos) << run.Err;  // after the note of no table
    FontImage font = ImportedGly(scratch, "out.gly");
    Bytes source = TallPsf();
    for (int code : {'A', 'H', 'Q', 'g'})
      for (int r = 0; r < 8; ++r)
        EXPECT_EQ(InkRow(font, code, r), source[static_cast<size_t>(32 + code * 16 + c.Top + r)])
            << c.Option << " code " << char(code) << " row " << r;
  }
  ToolRun refused = RunFontTool("import tall.psf -o refused.gly", scratch.Path);
  EXPECT_EQ(refused.Exit, 1);
  EXPECT_NE(refused.Err.find("has glyphs of 8 x 16; at most 8 x 8 fit (--crop keeps 8 rows and columns of it)"),
            std::string::npos)
      << refused.Err;
}

TEST(Crop, AFontThatFitsIsTakenAsItIsAndTheOptionIsHeldToItsFormats) {
  ScratchDirectory scratch;
  WriteBytes(scratch / "f.psf", ExportPsf(SampleMonoFont()));
  ToolRun run = RunFontTool("import f.psf -o f.gly --crop", scratch.Path);
  ASSERT_EQ(run.Exit, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(ImportedGly(scratch, "f.gly").Glyphs, SampleMonoFont().Glyphs);
  for (const auto& [arguments, said] : std::vector<std::pair<std::string, std::string>>{
           {"import f.psf -o g.gly --crop=3", "--crop takes TOP,LEFT"},
           {"import f.psf -o g.gly --crop=1,64", "--crop takes TOP,LEFT"},
           {"import f.psf --from png -o g.gly --crop", "only, not to png"}}) {
    ToolRun refused = RunFontTool(arguments, scratch.Path);
    EXPECT_EQ(refused.Exit, 2) << arguments;
    EXPECT_NE(refused.Err.find(said), std::string::npos) << arguments << ": " << refused.Err;
  }
}

}  // namespace
