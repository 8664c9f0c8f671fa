// A Linux console font that nobody here wrote, made into a .GLY by glyfo-font
// at test time from the installed package, opens in the editor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "editor/editor_state.h"
#include "editor_test_support.h"
#include "font/active_font.h"
#include "font_codec/font_codec.h"
#include "platform_fixture.h"

namespace {

constexpr const char* ConsoleFont = "/usr/share/consolefonts/Lat15-VGA8.psf.gz";

TEST(ConsoleFontInEditor, AnImportedConsoleFontLoadsThroughTheFileBrowser) {
  host::HeadlessPc pc;
  std::string made = pc.PathOf("LAT15.GLY");
  std::string command = std::string(GLYFO_FONT_TOOL) + " import " + ConsoleFont + " --from psf -o " + made;
  ASSERT_EQ(std::system(command.c_str()), 0) << "console-setup-linux is installed by ./test.sh";
  std::string image = ReadHostFile(made);
  FontImage font;
  ASSERT_EQ(DecodeFontImage(reinterpret_cast<const uint8_t*>(image.data()), image.size(), font), FontImageCheck::Whole);
  pc.Start();
  SelectNamed(pc, "LAT15.GLY");
  EXPECT_EQ(EditorState.CurrentFontFile.View(), made);
  EXPECT_EQ(ActiveFont.Mode, Mono);
  EXPECT_EQ(WorkGlyphs, font.Glyphs);
  EXPECT_EQ(DefaultDescription.View().substr(0, 12), "Lat15-VGA8  ");
}

}  // namespace
