// BMFont in: glyfo-font's own export at any scale, and a descriptor and page
// as other tools write them (white glyphs on a transparent page).
#include <filesystem>

#include "format_test_support.h"
#include "formats/bmfont.h"
#include "formats/png_file.h"

namespace {

TEST(BmFontImport, TheExportComesBackAtEveryScaleFromTheCommandLine) {
  for (int scale : {1, 3}) {
    ScratchDirectory scratch;
    FontImage font = SampleColourFont();
    SetDescription(font, "Tiny");
    WriteBytes(scratch / "f.gly", EncodedFont(font));
    ASSERT_EQ(RunFontTool("export f.gly --to bmfont -o sub.fnt --scale " + std::to_string(scale), scratch.Path).Exit,
              0);
    std::filesystem::create_directory(scratch / "in");
    std::filesystem::rename(scratch / "sub.fnt", scratch / "in/sub.fnt");
    std::filesystem::rename(scratch / "sub_0.png", scratch / "in/sub_0.png");
    ToolRun run = RunFontTool("import in/sub.fnt --from bmfont -o back.gly", scratch.Path);
    ASSERT_EQ(run.Exit, 0) << run.Err;
    Bytes image = ReadBytes(scratch / "back.gly");
    FontImage back;
    ASSERT_EQ(DecodeFontImage(image.data(), image.size(), back), FontImageCheck::Whole);
    ExpectSameFont(back, InkOf(font), "scale " + std::to_string(scale));
    EXPECT_EQ(DescriptionText(back), "Tiny");
  }
}

TEST(BmFontImport, AnotherToolsDescriptorAndTransparentPage) {
  // A 16 x 8 page, white ink on transparent: 'A' a 3 x 2 block drawn 1 right and
  // 2 down of its cell's top left; the font's base 6 rows below the line's top.
  PngPicture page;
  page.Width = 16;
  page.Height = 8;
  page.Indexed = false;
  page.Pixels.assign(static_cast<size_t>(16 * 8 * 4), 0);
  for (int y = 1; y <= 2; ++y)
    for (int x = 4; x <= 6; ++x)
      for (int channel = 0; channel < 4; ++channel) page.Pixels[static_cast<size_t>((y * 16 + x) * 4 + channel)] = 255;
  Bytes png = EncodeTrueColourPng(16, 8, 4, page.Pixels);
  const std::string text =
      "info face=\"Other Tool\" size=8 unicode=1\r\n"
      "common lineHeight=9 base=6 scaleW=16 scaleH=8 pages=1\r\n"
      "page id=0 file=\"page.png\"\r\n"
      "chars count=1\r\n"
      "char id=65 x=3 y=0 width=5 height=4 xoffset=1 yoffset=1 xadvance=8 page=0 chnl=15\r\n";
  FontImport import = ImportBmFont(Bytes(text.begin(), text.end()), [&](const std::string& name, Bytes& bytes) {
    EXPECT_EQ(name, "page.png");
    bytes = png;
    return std::string();
  });
  ASSERT_EQ(import.Error, "");
  EXPECT_EQ(DescriptionText(import.Font), "Other Tool");
  // Source row 1 of the cell plus yoffset 1 is line row 2; the base (6) is the
  // cell's 7, so line row 2 is cell row 3; columns 1 + xoffset 1 = 2 to 4.
  for (int r = 0; r < 8; ++r) EXPECT_EQ(InkRow(import.Font, 'A', r), r == 3 || r == 4 ? 0x38 : 0) << "row " << r;
}

TEST(BmFontImport, ARefusalSaysWhatIsWrong) {
  auto none = [](const std::string&, Bytes&) { return std::string("cannot be opened: No such file or directory"); };
  const std::pair<std::string, std::string> cases[] = {
      {"BMF\3", "is a binary BMFont descriptor"},
      {"info face=x\n", "no common line"},
      {"common lineHeight=8 base=7\npage id=0 file=\"../x.png\"\nchar id=65 x=0 y=0 width=8 height=8 xoffset=0 "
       "yoffset=0\n",
       "names its page ../x.png, which is not a file beside it"},
      {"common lineHeight=8 base=7\npage id=0 file=\"p.png\"\nchar id=65 x=0 y=0 width=8 height=8 xoffset=0 "
       "yoffset=0\n",
       "its page p.png cannot be opened"},
      {"common lineHeight=8 base=7\nchar id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0\n",
       "which it does not name"},
  };
  for (const auto& [text, said] : cases) {
    FontImport import = ImportBmFont(Bytes(text.begin(), text.end()), none);
    EXPECT_NE(import.Error.find(said), std::string::npos) << said << ": " << import.Error;
  }
}

}  // namespace
