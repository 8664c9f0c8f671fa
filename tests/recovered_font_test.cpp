// Work of an earlier run handed over by the host at start-up: the font's
// directory becomes the current one, the font is loaded as the list loads
// it, and the work goes on top as one step, unsaved until a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "editor_test_support.h"
#include "font/active_font.h"
#include "font_codec/font_codec.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using host::HeadlessPc;

std::string Title(HeadlessPc& pc) {
  std::lock_guard<std::mutex> hold(pc.Pc().Lock);
  return pc.Pc().Desktop.Title;
}

void Press(HeadlessPc& pc, uint8_t character, uint8_t scan) {
  pc.Key(character, scan);
  pc.Tick();
}
void Undo(HeadlessPc& pc) { Press(pc, 26, 0x2C); }
void Redo(HeadlessPc& pc) { Press(pc, 25, 0x15); }
void Save(HeadlessPc& pc) { Press(pc, 19, 0x1F); }

std::string ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

FontImage Decoded(const std::string& bytes) {
  FontImage font;
  EXPECT_EQ(DecodeFontImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), font), FontImageCheck::Whole);
  return font;
}

// The font on disk: Mono, a pattern of its own.
FontImage FileFont() {
  FontImage font;
  std::string_view description = "On disk";
  std::copy(description.begin(), description.end(), font.Description.begin());
  for (size_t i = 0; i < font.Glyphs.size(); ++i) font.Glyphs[i] = static_cast<uint8_t>((i / 3) % 2);
  return font;
}

// The work on top of it: Colour, other glyphs, description and colours.
RecoveredFontRecord Work(const fs::path& directory, std::string_view name) {
  RecoveredFontRecord work;
  work.FontDirectory = directory.string();
  work.FontName = name;
  for (int i = 0; i < FontViewGlyphCount * 64; ++i) work.Pixels[i] = static_cast<uint8_t>((i * 7 + i / 64) % 16);
  work.Colour = true;
  std::string_view description = "Recovered work        ";
  std::copy(description.begin(), description.end(), work.Description);
  work.DescriptionLength = 22;
  for (int i = 0; i < 48; ++i) work.Levels[i] = static_cast<uint8_t>((i * 11 + 3) % 64);
  return work;
}

struct Restoring : testing::Test {
  HeadlessPc Pc;
  fs::path Fonts = fs::path(Pc.Directory()) / "fonts";
  std::string OnDisk;

  void SetUp() override {
    fs::create_directory(Fonts);
    OnDisk.assign(static_cast<size_t>(MonoImageSize), '\0');
    EncodeFontImage(FileFont(), reinterpret_cast<uint8_t*>(OnDisk.data()));
    std::ofstream(Fonts / "WORK.GLY", std::ios::binary) << OnDisk;
  }
};

void ExpectHoldsWork(HeadlessPc& pc, const RecoveredFontRecord& work, const std::string& what) {
  EXPECT_TRUE(std::equal(WorkGlyphs.begin(), WorkGlyphs.end(), work.Pixels)) << what;
  EXPECT_EQ(ActiveFont.Mode, Colour) << what;
  EXPECT_EQ(ActiveFont.Description.View(), "Recovered work        ") << what;
  for (int i = 0; i < 16; ++i) {
    host::DacLevels levels = pc.Dac(i);
    EXPECT_EQ((std::array<int, 3>{levels.red, levels.green, levels.blue}),
              (std::array<int, 3>{work.Levels[i * 3], work.Levels[i * 3 + 1], work.Levels[i * 3 + 2]}))
        << what << ": register " << i;
  }
}

TEST_F(Restoring, TheWorkLiesOnItsLoadedFontAsOneUnsavedStepAndASaveWritesIt) {
  RecoveredFontRecord work = Work(Fonts, "WORK.GLY");
  host::HandRecoveredFont(Pc.Pc(), work);
  Pc.Start();
  std::string loaded = "WORK.GLY (" + Fonts.string() + ") - Glyfo";
  EXPECT_EQ(Title(Pc), "*" + loaded);
  EXPECT_EQ(fs::current_path(), Fonts) << "the font's directory is the current one";
  ExpectHoldsWork(Pc, work, "restored");
  EXPECT_EQ(ReadBytes(Fonts / "WORK.GLY"), OnDisk) << "nothing is written until a save";
  {
    std::lock_guard<std::mutex> hold(Pc.Pc().Lock);
    const FontViewRecord& view = Pc.Pc().Published.FontView;
    EXPECT_TRUE(view.Unsaved);
    EXPECT_EQ(view.FontDirectory, Fonts.string());
    EXPECT_EQ(view.FontName, "WORK.GLY");
    EXPECT_EQ(view.FontHostName, "WORK.GLY");
  }

  // One undo gives back the font as its file holds it, and the title says so.
  Undo(Pc);
  EXPECT_EQ(Title(Pc), loaded);
  FontImage file = FileFont();
  EXPECT_EQ(WorkGlyphs, file.Glyphs);
  EXPECT_EQ(ActiveFont.Mode, Mono);
  Redo(Pc);
  EXPECT_EQ(Title(Pc), "*" + loaded);
  ExpectHoldsWork(Pc, work, "redone");

  Save(Pc);
  EXPECT_EQ(Title(Pc), loaded);
  FontImage saved = Decoded(ReadBytes(Fonts / "WORK.GLY"));
  EXPECT_TRUE(std::equal(saved.Glyphs.begin(), saved.Glyphs.end(), work.Pixels));
  EXPECT_EQ(saved.Mode, Colour);
  EXPECT_TRUE(std::equal(saved.Description.begin(), saved.Description.end(), work.Description));
  EXPECT_TRUE(std::equal(saved.Palette.begin(), saved.Palette.end(), work.Levels));
}

uint64_t WindowTakes(HeadlessPc& pc) {
  std::lock_guard<std::mutex> hold(pc.Pc().Lock);
  return pc.Pc().Video.WindowTakes;
}

// Beyond what a start-up draws, restoring draws the font with the work on it
// once: at least what an undo of it draws (the whole font), and less than
// choosing the font in the list draws (its directory's list, then the font),
// since the start-up lists the font's directory in place of its own.
TEST_F(Restoring, DrawsTheRestoredFontAndTheListOnce) {
  uint64_t startUp = 0;
  {
    HeadlessPc plain;
    plain.Start();
    startUp = WindowTakes(plain);
  }
  host::HandRecoveredFont(Pc.Pc(), Work(Fonts, "WORK.GLY"));
  Pc.Start();
  ASSERT_EQ(Title(Pc), "*WORK.GLY (" + Fonts.string() + ") - Glyfo");
  uint64_t restoring = WindowTakes(Pc) - startUp;

  uint64_t before = WindowTakes(Pc);
  Undo(Pc);
  ASSERT_EQ(Title(Pc), "WORK.GLY (" + Fonts.string() + ") - Glyfo");
  uint64_t undoing = WindowTakes(Pc) - before;

  before = WindowTakes(Pc);
  ASSERT_TRUE(host::ChooseFont(Pc.Pc(), "WORK.GLY"));
  Pc.Tick();
  ASSERT_EQ(UndoSteps(), 2);
  uint64_t choosing = WindowTakes(Pc) - before;
  EXPECT_GT(undoing, 0u);
  EXPECT_GE(restoring, undoing);
  EXPECT_LT(restoring, choosing);
}

TEST_F(Restoring, WorkWhoseFontWillNotLoadLeavesTheEditorAsItStarts) {
  std::ofstream(Fonts / "TORN.GLY", std::ios::binary) << OnDisk.substr(0, 100);
  for (std::string_view name : {"GONE.GLY", "TORN.GLY"}) {
    HeadlessPc pc;
    host::HandRecoveredFont(pc.Pc(), Work(Fonts, name));
    pc.Start();
    EXPECT_EQ(Title(pc), "Glyfo") << name;
    EXPECT_EQ(UndoSteps(), 0) << name;
    EXPECT_EQ(ReadBytes(Fonts / "WORK.GLY"), OnDisk) << name;
  }
}

}  // namespace
