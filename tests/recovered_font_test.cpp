// Work the host kept of a run that ended unsaved, restored at the start: the
// font is loaded as the list loads it, and the recovered font goes on top as
// one unsaved step that undo takes back to the file's font.
#include <filesystem>
#include <string>

#include "editor/edit_history.h"
#include "editor_test_support.h"
#include "font/active_font.h"
#include "font_codec/font_codec.h"
#include "platform_fixture.h"

namespace {

namespace fs = std::filesystem;
using host::HeadlessPc;

FontImage Pattern(FontMode mode, std::string_view description, int seed) {
  FontImage font;
  std::copy(description.begin(), description.end(), font.Description.begin());
  font.Mode = mode;
  int values = mode == Colour ? 16 : 2;
  for (int i = 0; i < 6400; ++i) font.Glyphs[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 7 + seed) % values);
  for (int i = 0; i < 48; ++i) font.Palette[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 3 + seed) % 64);
  return font;
}

std::vector<uint8_t> Bytes(const FontImage& font) {
  std::vector<uint8_t> bytes(static_cast<size_t>(FontImageSize(font.Mode)));
  EncodeFontImage(font, bytes.data());
  return bytes;
}

std::string Title(HeadlessPc& pc) {
  std::lock_guard<std::mutex> hold(pc.Pc().Lock);
  return pc.Pc().Desktop.Title;
}

TEST(RecoveredFont, IsLoadedOverItsFileAsOneUnsavedStepThatUndoTakesBack) {
  HeadlessPc pc;
  FontImage file = Pattern(Mono, "The font on disk", 1), work = Pattern(Colour, "The work not saved", 2);
  std::vector<uint8_t> fileBytes = Bytes(file);
  WriteHostFile(pc.PathOf("FONT.GLY"), std::string(fileBytes.begin(), fileBytes.end()));
  {
    std::lock_guard<std::mutex> hold(pc.Pc().Lock);
    pc.Pc().RecoveredFont = {"FONT.GLY", Bytes(work)};
    pc.Pc().HasRecoveredFont = true;
  }
  pc.Start();
  std::string dir = fs::canonical(pc.Directory()).string();
  EXPECT_EQ(WorkGlyphs, work.Glyphs);
  EXPECT_EQ(ActiveFont.Mode, Colour);
  EXPECT_EQ(std::string(ActiveFont.Description.View()).substr(0, 18), "The work not saved");
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(pc.Dac(static_cast<uint8_t>(i)).red, work.Palette[static_cast<size_t>(i * 3)]) << i;
  EXPECT_EQ(Title(pc), "*FONT.GLY (" + dir + ") - Glyfo");
  EXPECT_TRUE(ReadHostFile(pc.PathOf("FONT.GLY")) == std::string(fileBytes.begin(), fileBytes.end()));
  pc.Key(26, 0x2C);  // Ctrl+Z: the font as its file holds it
  pc.Tick();
  EXPECT_EQ(WorkGlyphs, file.Glyphs);
  EXPECT_EQ(Title(pc), "FONT.GLY (" + dir + ") - Glyfo");
  pc.Key(25, 0x15);  // Ctrl+Y: the work again, and a save writes it
  pc.Tick();
  pc.Key(19, 0x1F);
  pc.Tick();
  EXPECT_EQ(Title(pc), "FONT.GLY (" + dir + ") - Glyfo");
  std::vector<uint8_t> saved = Bytes(work);
  EXPECT_TRUE(ReadHostFile(pc.PathOf("FONT.GLY")) == std::string(saved.begin(), saved.end()));
  EXPECT_TRUE(ReadHostFile(pc.PathOf("FONT.BAK")) == std::string(fileBytes.begin(), fileBytes.end()));
}

TEST(RecoveredFont, WhoseFileWillNotLoadLeavesTheStartUpFont) {
  HeadlessPc pc;
  {
    std::lock_guard<std::mutex> hold(pc.Pc().Lock);
    pc.Pc().RecoveredFont = {"GONE.GLY", Bytes(Pattern(Mono, "Nowhere to go", 3))};
    pc.Pc().HasRecoveredFont = true;
  }
  pc.Start();
  EXPECT_EQ(Title(pc), "Glyfo");
  EXPECT_TRUE(Shows(pc, "Error Loading Font    "));
  EXPECT_EQ(UndoSteps(), 0);
}

}  // namespace
