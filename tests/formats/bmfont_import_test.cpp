// BMFont in: glyfo-font's own export at any scale, and a descriptor and page
// as other tools write them (white glyphs on a transparent page).
#include <filesystem>

#include "format_test_support.h"
#include "formats/bmfont.h"
#include "formats/format_table.h"
#include "formats/png_file.h"

namespace {

// Goes through files and the tool itself instead of the library calls. The export is called sub
// and the description is Tiny, so a description made from the file name would not pass.
TEST(BmFontImport, TheExportComesBackAtEveryScaleFromTheCommandLine) {
  for (int scale : {1, 3}) {
    ScratchDirectory scratch;
    FontImage font = SampleColourFont();
    SetDescription(font, "Tiny");
    WriteBytes(scratch / "f.gly", EncodedFont(font));
    ASSERT_EQ(RunFontTool("export f.gly --to bmfont -o sub.fnt --scale " + std::to_string(scale), scratch.Path).Exit,
              0);
    // Descriptor and page move together into a directory that is not the tool's working directory.
    // The import then succeeds only if the page is looked for beside the descriptor.
    std::filesystem::create_directory(scratch / "in");
    std::filesystem::rename(scratch / "sub.fnt", scratch / "in/sub.fnt");
    std::filesystem::rename(scratch / "sub_0.png", scratch / "in/sub_0.png");
    ToolRun run = RunFontTool("import in/sub.fnt --from bmfont -o back.gly", scratch.Path);
    ASSERT_EQ(run.Exit, 0) << run.Err;
    Bytes image = ReadBytes(scratch / "back.gly");
    FontImage back;
    ASSERT_EQ(DecodeFontImage(image.data(), image.size(), back), FontImageCheck::Whole);
    // A BMFont page gives back ink and not colour numbers, so the comparison is with the ink of
    // the Colour sample. At scale 3 the import must also bring each 3 x 3 block back to one pixel.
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
  // Zero in the four channels makes each pixel transparent black; the loop below then sets the
  // block to opaque white.
  page.Pixels.assign(static_cast<size_t>(16 * 8 * 4), 0);
  for (int y = 1; y <= 2; ++y)
    for (int x = 4; x <= 6; ++x)
      for (int channel = 0; channel < 4; ++channel) page.Pixels[static_cast<size_t>((y * 16 + x) * 4 + channel)] = 255;
  Bytes png = EncodeTrueColourPng(16, 8, 4, page.Pixels);
  // The glyph's rectangle starts at page x 3, y 0, so the block at x 4 to 6, y 1 to 2 lies at
  // columns 1 to 3, rows 1 to 2 within it. The lines end in CR LF, which must not end up in the
  // last value.
  const std::string text =
      "info face=\"Other Tool\" size=8 unicode=1\r\n"
      "common lineHeight=9 base=6 scaleW=16 scaleH=8 pages=1\r\n"
      "page id=0 file=\"page.png\"\r\n"
      "chars count=1\r\n"
      "char id=65 x=3 y=0 width=5 height=4 xoffset=1 yoffset=1 xadvance=8 page=0 chnl=15\r\n";
  // The importer opens no file itself: it asks this callback for the page by the name in the
  // descriptor. An empty string returned means success, other text is the reason for failure.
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

// BMFont's three forms of one descriptor, through the format table's row:
// 'A' a 3 x 2 block at cell rows 3 and 4, columns 2 to 4, as in the test above.
TEST(BmFontImport, TheTextXmlAndBinaryDescriptorsOfBMFontsToolReadAlike) {
  // The page is the same as in the test above, so the three descriptors can be held to the same
  // rows.
  Bytes pixels(static_cast<size_t>(16 * 8 * 4), 0);
  for (int y = 1; y <= 2; ++y)
    for (int x = 4; x <= 6; ++x)
      for (int channel = 0; channel < 4; ++channel) pixels[static_cast<size_t>((y * 16 + x) * 4 + channel)] = 255;
  Bytes png = EncodeTrueColourPng(16, 8, 4, pixels);
  const std::string text =
      "info face=\"Tool & Co\" size=8\ncommon lineHeight=9 base=6 scaleW=16 scaleH=8 pages=1\n"
      "page id=0 file=\"page.png\"\nchars count=1\n"
      "char id=65 x=3 y=0 width=5 height=4 xoffset=1 yoffset=1 xadvance=8 page=0 chnl=15\n";
  // This form has its own traps: a byte order mark before the declaration, an escaped ampersand in
  // the face name, and a char element that runs over two lines.
  const std::string xml =
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<font>\r\n  <info face=\"Tool &amp; Co\" size=\"8\"/>\r\n"
      "  <common lineHeight=\"9\" base=\"6\" scaleW=\"16\" scaleH=\"8\" pages=\"1\"/>\r\n"
      "  <pages>\r\n    <page id=\"0\" file=\"page.png\" />\r\n  </pages>\r\n  <chars count=\"1\">\r\n"
      "    <char id=\"65\" x=\"3\" y=\"0\" width=\"5\" height=\"4\"\r\n"
      "          xoffset=\"1\" yoffset=\"1\" xadvance=\"8\" page=\"0\" chnl=\"15\" />\r\n"
      "  </chars>\r\n</font>\r\n";
  // Version 3: blocks of a type byte and a 32-bit size; numbers little-endian.
  Bytes binary = {'B', 'M', 'F', 3};
  // The size counts the content alone, not the five bytes of type and size before it. The binary
  // descriptor grows with each call, so the calls must come in block order.
  auto block = [&](uint8_t type, const Bytes& content) {
    binary.push_back(type);
    for (int i = 0; i < 4; ++i) binary.push_back(static_cast<uint8_t>(content.size() >> (8 * i)));
    binary.insert(binary.end(), content.begin(), content.end());
  };
  // Fourteen bytes of fixed fields come first, the size 8 at their head; the face name follows and
  // ends with a zero byte.
  Bytes info = {8, 0, 0, 0, 100, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  for (char c : std::string("Tool & Co")) info.push_back(static_cast<uint8_t>(c));
  info.push_back(0);
  block(1, info);
  // Line height 9, base 6, page size 16 x 8 and one page, each in two bytes, as in the text form.
  block(2, {9, 0, 6, 0, 16, 0, 8, 0, 1, 0, 0, 0, 0, 0, 0});
  block(3, {'p', 'a', 'g', 'e', '.', 'p', 'n', 'g', 0});
  // One record of twenty bytes: the id 65 in four bytes, then x 3, y 0, width 5, height 4, offsets
  // 1 and 1 and advance 8 in two bytes each, then page 0 and channels 15 in one byte each.
  block(4, {65, 0, 0, 0, 3, 0, 0, 0, 5, 0, 4, 0, 1, 0, 1, 0, 8, 0, 0, 15});
  block(5, {65, 0, 0, 0, 66, 0, 0, 0, 0xFF, 0xFF});  // a kerning pair, of no use to a cell
  const FontFormat* bmfont = FindImportFormat("bmfont");
  ASSERT_NE(bmfont, nullptr);
  ImportRequest request;
  // Plays the part of the directory beside the descriptor, with page.png as its only file.
  request.ReadBeside = [&](const std::string& name, Bytes& bytes) {
    if (name != "page.png") return std::string("cannot be opened: No such file or directory");
    bytes = png;
    return std::string();
  };
  for (const auto& [form, descriptor] : {std::pair<std::string, Bytes>{"text", Bytes(text.begin(), text.end())},
                                         {"XML", Bytes(xml.begin(), xml.end())},
                                         {"binary", binary}}) {
    FontImport import = bmfont->Import(descriptor, request);
    ASSERT_EQ(import.Error, "") << form;
    EXPECT_EQ(DescriptionText(import.Font), "Tool & Co") << form;
    // The high bit is column 0, so 0x38, binary 00111000, is ink in columns 2 to 4.
    for (int r = 0; r < 8; ++r) EXPECT_EQ(InkRow(import.Font, 'A', r), r == 3 || r == 4 ? 0x38 : 0) << form << " " << r;
  }
  // The mark takes 4 bytes and block 1 takes 5 + 14 + 10 = 29, so block 2 starts at byte 33. Its
  // content starts at 38, and a cut at 40 leaves 2 of its 15 bytes.
  Bytes cut(binary.begin(), binary.begin() + 40), version2 = binary;
  // The version is the byte after the letters BMF.
  version2[3] = 2;
  for (const auto& [bytes, said] : {std::pair<Bytes, std::string>{cut, "cut short in block 2"},
                                    {version2, "of version 2; glyfo-font reads version 3"}}) {
    FontImport import = bmfont->Import(bytes, request);
    EXPECT_NE(import.Error.find(said), std::string::npos) << said << ": " << import.Error;
  }
}

// Calls the text reader directly, so a binary descriptor is refused here although the format
// table's row in the test above reads one.
TEST(BmFontImport, ARefusalSaysWhatIsWrong) {
  // Fails for whatever name it is asked for, so the case with p.png shows that the callback's
  // reason is passed on after the page's name. The last case has a char but no page line, and must
  // be refused for that instead.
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
