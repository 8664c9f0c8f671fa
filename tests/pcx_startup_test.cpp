// Start-up shows the editor screen picture with its palette and saves the
// check mark from it.

#include "../tools/picture_file.h"
#include "editor/editor_state.h"
#include "editor_test_support.h"

#include "pcx_test_support.h"

namespace {

struct Area {
  int X1, Y1, X2, Y2;
};

// Where start-up draws text over the picture: the slider labels and values,
// the description, the glyph number and its character, the name field and
// the list.
const Area TextAreas[] = {
    {105, 159, 112, 166}, {105, 172, 112, 179}, {105, 185, 112, 192}, {115, 159, 130, 166}, {115, 172, 130, 179},
    {115, 185, 130, 192}, {127, 18, 313, 27},   {5, 15, 39, 22},      {186, 79, 307, 88},   {186, 93, 307, 192},
};

Bytes OutsideTextAreas() {
  Bytes mask(ScreenPixels, 1);
  for (const Area& a : TextAreas) FillPicture(mask, a.X1, a.Y1, a.X2, a.Y2, 0);
  return mask;
}

TEST(PcxStartup, ShowsTheEditorScreenPictureAndItsPalette) {
  std::optional<ShownPicture> expected = EditorScreenPictureAsPilReadsIt();
  if (!expected) GTEST_SKIP() << "no python3 with PIL (Debian's python3-pil) to read the picture";
  host::HeadlessPc pc;
  pc.Start();
  ASSERT_FALSE(pc.Ended()) << pc.Console();
  ExpectSamePicture(pc.Screen(), expected->Screen, "startup-screen", expected->Palette8, OutsideTextAreas());
  for (int i = 0; i < 255; ++i)
    EXPECT_EQ(pc.Dac(i), (host::DacLevels{expected->Levels[i][0], expected->Levels[i][1], expected->Levels[i][2]}))
        << "register " << i;
  EXPECT_EQ(pc.Dac(255), (host::DacLevels{0, 0, 0})) << "register 255 keeps its power-on value";
}

TEST(PcxStartup, SavesTheCheckMarkFromThePicture) {
  const uint8_t checkMark[25] = {16, 16, 16, 88, 64, 16, 16, 88, 64, 88, 88, 16, 64,
                                 88, 16, 64, 80, 68, 16, 16, 88, 64, 88, 16, 16};
  host::HeadlessPc pc;
  pc.Start();
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(EditorState.SavedCheckMark[i], checkMark[i]) << "row " << i / 5 << " column " << i % 5;
    EXPECT_EQ(pc.Pixel(17 + i % 5, 118 + i / 5), checkMark[i]);
  }
}

// The screen dump shows the start-up screen through the registers; its PNG
// and its PPM are the same picture.
// The start-up screen through the registers, as a binary PPM.
Bytes StartUpScreenAsPpm() {
  host::HeadlessPc pc;
  pc.Start();
  return picture_file::EncodePpm(picture_file::ThroughPalette(pc.Screen(), 320, 200, DacPalette8(pc.Pc())));
}

bool DumpScreen(const std::string& path) {
  return std::system((std::string(GLYFO_DUMP_SCREEN) + " '" + path + "'").c_str()) == 0;
}

TEST(PcxStartup, DumpScreenWritesTheStartUpScreen) {
  std::string ppm = OutputPath("dump.ppm");
  ASSERT_TRUE(DumpScreen(ppm));
  EXPECT_EQ(ReadBytes(ppm), StartUpScreenAsPpm());
}

TEST(PcxStartup, DumpScreenWritesThePngOfTheSamePicture) {
  if (!HaveImageMagick()) GTEST_SKIP() << "the PNG is not read back: ImageMagick's convert is not installed";
  std::string png = OutputPath("dump.png"), readBack = OutputPath("dump.png.ppm");
  ASSERT_TRUE(DumpScreen(png));
  ASSERT_TRUE(ShellSucceeds("convert '" + png + "' '" + readBack + "'"));
  EXPECT_EQ(ReadBytes(readBack), StartUpScreenAsPpm());
}

}  // namespace
