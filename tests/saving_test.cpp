// What a save writes and keeps: only the file that was loaded, through a
// copy where that changes nothing about the file and into the file itself
// where it would, with the replaced bytes kept as NAME.BAK, and a word on
// the screen whenever the file is not written.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor_bench.h"
#include "font/active_font.h"
#include "font/font_codec.h"
#include "platform_fixture.h"

namespace {

namespace fs = std::filesystem;
using host::HeadlessPc;

constexpr std::string_view SavingError = "Error Saving Font     ", ChangedWarning = "File Changed: Save?   ";

ino_t InodeOf(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A Colour font file whose glyphs are all colour fill.
std::string ColourFont(std::string_view description, char fill) {
  std::string font(ColourImageSize, fill);
  std::string header(description);
  header.resize(DescriptionSize, ' ');
  font.replace(0, DescriptionSize, header);
  font.replace(MagicOffset, MagicSize, "FNT");
  font[ModeOffset] = 1;
  return font;
}

void PressSave(HeadlessPc& pc) { ClickAt(pc, 283, 3); }

// The editor started on a directory holding name, loaded it and painted a
// cell of glyph 0, so that a save shows in the file.
void LoadAndEdit(HeadlessPc& pc, std::string_view name) {
  pc.Start();
  SelectNamed(pc, name);
  ClickAt(pc, 16, 26);
}

// Whether the file holds the edited font: its glyphs are the editor's.
bool HoldsEditedFont(const std::string& path) {
  std::string bytes = ReadHostFile(path);
  FontImage font;
  return DecodeFontImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), font) ==
             FontImageCheck::Whole &&
         font.Glyphs == WorkGlyphs;
}

// The description field shows the font's own description and the face smiles.
bool ShowsSaved(HeadlessPc& pc) {
  Picture shown = pc.Screen();
  Picture expected = shown;
  std::string description(ActiveFont.Description.View());
  description.resize(22, ' ');
  PaintText(expected, description, 128, 19, 64, 16);
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 5; ++c) expected[static_cast<size_t>((2 + r) * 320 + 310 + c)] = SmileyImage[r * 5 + c];
  return shown == expected;
}

TEST(SavingFonts, ASaveFollowsNoLinkThatTheLoadDidNotFollow) {
  HeadlessPc pc;
  std::string font = ColourFont("The loaded font", '\x22');
  WriteHostFile(pc.PathOf("V.GLY"), font);
  fs::create_directory(pc.PathOf("OUT"));
  WriteHostFile(pc.PathOf("OUT/notes.txt"), "the user's notes");
  LoadAndEdit(pc, "V.GLY");
  GlyphTable work = WorkGlyphs;
  // Someone puts a link in the font's place.
  fs::remove(pc.PathOf("V.GLY"));
  fs::create_symlink("OUT/notes.txt", pc.PathOf("V.GLY"));
  PressSave(pc);
  EXPECT_TRUE(Shows(pc, SavingError));
  EXPECT_EQ(ReadHostFile(pc.PathOf("OUT/notes.txt")), "the user's notes");
  EXPECT_TRUE(fs::is_symlink(pc.PathOf("V.GLY")));
  EXPECT_EQ(HostNames(pc.Directory()), (std::vector<std::string>{"GLYFO.TMP", "OUT", "V.GLY"}));
  EXPECT_EQ(HostNames(pc.PathOf("OUT")), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(WorkGlyphs, work);
  EXPECT_FALSE(pc.Ended());
}

TEST(SavingFonts, AFontLoadedThroughALinkIsSavedOnlyWhileTheLinkLeadsToTheSameFile) {
  HeadlessPc pc;
  std::string font = ColourFont("Reached through a link", '\x33');
  fs::create_directory(pc.PathOf("REAL"));
  WriteHostFile(pc.PathOf("REAL/font.gly"), font);
  WriteHostFile(pc.PathOf("REAL/other.gly"), "another file");
  fs::create_symlink("REAL/font.gly", pc.PathOf("L.GLY"));
  LoadAndEdit(pc, "L.GLY");
  PressSave(pc);
  EXPECT_TRUE(ShowsSaved(pc));
  EXPECT_TRUE(HoldsEditedFont(pc.PathOf("REAL/font.gly")));
  EXPECT_TRUE(fs::is_symlink(pc.PathOf("L.GLY")));
  // The backup and the copy go beside the file itself.
  EXPECT_TRUE(ReadHostFile(pc.PathOf("REAL/font.bak")) == font);
  EXPECT_EQ(HostNames(pc.PathOf("REAL")), (std::vector<std::string>{"font.bak", "font.gly", "other.gly"}));

  // The link now leads elsewhere: nothing is written there.
  std::string saved = ReadHostFile(pc.PathOf("REAL/font.gly"));
  fs::remove(pc.PathOf("L.GLY"));
  fs::create_symlink("REAL/other.gly", pc.PathOf("L.GLY"));
  ClickAt(pc, 16 + 11, 26);
  PressSave(pc);
  EXPECT_TRUE(Shows(pc, SavingError));
  EXPECT_EQ(ReadHostFile(pc.PathOf("REAL/other.gly")), "another file");
  EXPECT_TRUE(ReadHostFile(pc.PathOf("REAL/font.gly")) == saved);
}

TEST(SavingFonts, AnotherProgramsVersionIsWrittenOverOnlyAtTheSecondPressAndKeptAsTheBackup) {
  struct Case {
    const char* What;
    bool Renamed;  // a new file renamed into place, as a save through a copy does; else written into the file
  };
  for (Case c : {Case{"another editor's save renamed into place", true}, Case{"written into the file", false}}) {
    HeadlessPc pc;
    WriteHostFile(pc.PathOf("F.GLY"), ColourFont("Both editors loaded me", '\x44'));
    LoadAndEdit(pc, "F.GLY");
    std::string other = ColourFont("The other editor's", '\x55');
    if (c.Renamed) {
      WriteHostFile(pc.PathOf("other.tmp"), other);
      fs::rename(pc.PathOf("other.tmp"), pc.PathOf("F.GLY"));
    } else {
      WriteHostFile(pc.PathOf("F.GLY"), other);
    }
    PressSave(pc);
    EXPECT_TRUE(Shows(pc, ChangedWarning)) << c.What;
    EXPECT_TRUE(ReadHostFile(pc.PathOf("F.GLY")) == other) << c.What;
    EXPECT_FALSE(fs::exists(pc.PathOf("F.BAK"))) << c.What;
    PressSave(pc);
    EXPECT_TRUE(ShowsSaved(pc)) << c.What;
    EXPECT_TRUE(HoldsEditedFont(pc.PathOf("F.GLY"))) << c.What;
    EXPECT_TRUE(ReadHostFile(pc.PathOf("F.BAK")) == other) << c.What << ": the other version is kept";
    // From now on this editor's own saves go through without a word.
    ClickAt(pc, 16 + 22, 26);
    PressSave(pc);
    EXPECT_TRUE(ShowsSaved(pc)) << c.What;
    EXPECT_TRUE(HoldsEditedFont(pc.PathOf("F.GLY"))) << c.What;
    EXPECT_EQ(HostNames(pc.Directory()), (std::vector<std::string>{"F.BAK", "F.GLY", "GLYFO.TMP"})) << c.What;
  }
}

TEST(SavingFonts, AFontWhoseFileCannotBeWrittenAnyMoreIsReportedAndKept) {
  struct Case {
    const char* What;
    void (*Change)(const std::string& path);
  };
  const Case cases[] = {
      {"deleted", [](const std::string& path) { fs::remove(path); }},
      {"made read-only", [](const std::string& path) { chmod(path.c_str(), 0444); }},
      {"replaced by a directory",
       [](const std::string& path) {
         fs::remove(path);
         fs::create_directory(path);
       }},
  };
  for (const Case& c : cases) {
    HeadlessPc pc;
    std::string font = ColourFont("About to go", '\x66');
    WriteHostFile(pc.PathOf("FONT.GLY"), font);
    LoadAndEdit(pc, "FONT.GLY");
    GlyphTable work = WorkGlyphs;
    c.Change(pc.PathOf("FONT.GLY"));
    PressSave(pc);
    EXPECT_TRUE(Shows(pc, SavingError)) << c.What;
    EXPECT_EQ(WorkGlyphs, work) << c.What;
    EXPECT_EQ(PendingIoError, 0) << c.What;
    EXPECT_TRUE(PointerShown(pc)) << c.What;
    EXPECT_FALSE(fs::exists(pc.PathOf("FONT.BAK"))) << c.What;
    if (fs::is_regular_file(pc.PathOf("FONT.GLY"))) {
      EXPECT_TRUE(ReadHostFile(pc.PathOf("FONT.GLY")) == font) << c.What;
    }
    EXPECT_FALSE(pc.Ended()) << c.What;
  }
}

TEST(SavingFonts, AFontInADirectoryTheUserMayNotWriteInIsSavedIntoTheFileItself) {
  // Set up as root where the tests run as root: the shared folder is not the user's.
  std::string root = (fs::temp_directory_path() / "glyfo-saving-XXXXXX").string();
  ASSERT_NE(mkdtemp(root.data()), nullptr);
  chmod(root.c_str(), 0777);
  std::string shared = root + "/SHARED";
  fs::create_directory(shared);
  WriteHostFile(shared + "/FONT.GLY", ColourFont("In a shared folder", '\x77'));
  chmod((shared + "/FONT.GLY").c_str(), 0666);
  chmod(shared.c_str(), 0555);
  ino_t inode = InodeOf(shared + "/FONT.GLY");
  std::string report = RunUnprivileged([&] {
    std::string failures;
    auto expect = [&failures](bool holds, const char* what) {
      if (!holds) failures += std::string(what) + "; ";
    };
    HeadlessPc pc([&] { return chdir(root.c_str()) == 0 ? RunGlyfo() : -1; });
    pc.Start();
    expect(!pc.Ended(), "the editor starts");
    SelectNamed(pc, "SHARED");
    SelectNamed(pc, "FONT.GLY");
    ClickAt(pc, 16, 26);
    PressSave(pc);
    expect(ShowsSaved(pc), "the save went well");
    expect(HoldsEditedFont(shared + "/FONT.GLY"), "the file holds the edit");
    expect(InodeOf(shared + "/FONT.GLY") == inode, "it is the same file");
    expect(HostNames(shared) == std::vector<std::string>{"FONT.GLY"}, "no backup, no copy left");
    pc.CloseWindow();
    expect(pc.ExitCode() == 0, "the editor ends");
    return failures;
  });
  EXPECT_EQ(report, "");
  chmod(shared.c_str(), 0755);
  fs::remove_all(root);
}

}  // namespace
