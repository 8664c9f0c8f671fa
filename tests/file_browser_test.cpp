// The file browser as a user meets it: listing, stepping, entering
// directories, loading fonts, and the save button, on the headless PC.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/editor_state.h"
#include "editor_test_support.h"
#include "font/active_font.h"
#include "font_codec/font_codec.h"
#include "platform/runtime.h"
#include "platform_fixture.h"
#include "screen_images/small_images.h"

namespace {

namespace fs = std::filesystem;
using host::Button;
using host::DacLevels;
using host::HeadlessPc;

// The save button, in MouseState coordinates.

std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  for (int slot = 1; slot < EditorState.FileListCount; ++slot) {
    std::string text(EditorState.FileList[slot].EntryText.View());
    names.push_back(text.substr(0, text.find(' ')) + (EditorState.FileList[slot].IsDirectory ? "/" : ""));
  }
  return names;
}

// The panel with slot first in the name field and the ten after it in the lines.
void PaintList(Picture& picture, const std::vector<std::string>& names, int first) {
  auto line = [&](int slot) {
    return slot >= 1 && slot <= static_cast<int>(names.size()) ? Padded(names[slot - 1]) : Padded("");
  };
  PaintText(picture, line(first), 188, 80, 64, 16);
  for (int n = 1; n <= 10; ++n) PaintText(picture, line(first + n), 188, 84 + 10 * n, 64, 16);
}

// A font with a pattern of its own in every glyph and palette entry.
FontImage MakeFont(FontMode mode, std::string_view description, int seed) {
  FontImage font;
  for (size_t i = 0; i < description.size() && i < 22; ++i) font.Description[i] = static_cast<uint8_t>(description[i]);
  font.Mode = mode;
  int values = mode == Colour ? 16 : 2;
  for (int i = 0; i < 6400; ++i) font.Glyphs[i] = static_cast<uint8_t>((i / 64 + (i % 64) * 3 + seed) % values);
  for (int i = 0; i < 48; ++i) font.Palette[i] = static_cast<uint8_t>((i * 5 + seed) % 64);
  return font;
}

void WriteFont(const std::string& path, const FontImage& font) {
  std::string bytes(static_cast<size_t>(FontImageSize(font.Mode)), '\0');
  EncodeFontImage(font, reinterpret_cast<uint8_t*>(bytes.data()));
  WriteHostFile(path, bytes);
}

std::vector<DacLevels> FontRegisters(HeadlessPc& pc) {
  std::vector<DacLevels> levels;
  for (int i = 0; i < 16; ++i) levels.push_back(pc.Dac(i));
  return levels;
}

std::vector<DacLevels> PaletteOf(const FontImage& font) {
  std::vector<DacLevels> levels;
  for (int i = 0; i < 16; ++i)
    levels.push_back({font.Palette[3 * i], font.Palette[3 * i + 1], font.Palette[3 * i + 2]});
  return levels;
}

// The colour panel follows the palette and is the palette editor's; these
// pictures leave it out.
Bytes OutsideTheColourPanel() {
  Bytes mask(ScreenPixels, 1);
  FillPicture(mask, 10, 126, 135, 197, 0);
  return mask;
}

void PaintFailure(Picture& picture, std::string_view message) {
  PaintFace(picture, FrownImage);
  PaintText(picture, message, 128, 19, 64, 16);
}

TEST(FileBrowser, ListsDirectoriesFirstThenFontFilesAndDrawsTheFirstEleven) {
  HeadlessPc pc;
  for (std::string name : {"B.GLY", "A.GLY", "NOTES.TXT", "C.GLY"}) WriteHostFile(pc.PathOf(name), "");
  fs::create_directory(pc.PathOf("FONTS"));
  fs::create_directory(pc.PathOf("OLD"));
  pc.Start();
  std::vector<std::string> listed = {"./", "../", "FONTS/", "OLD/", "A.GLY", "B.GLY", "C.GLY"};
  EXPECT_EQ(ListedNames(), listed);
  EXPECT_EQ(EditorState.FileListCount, 8);
  EXPECT_EQ(EditorState.FileListIndex, 1);
  EXPECT_EQ(EditorState.FileList[1].EntryText.View(), ".           ");

  Picture expected = pc.Screen();
  std::vector<std::string> names = {".", "..", "FONTS", "OLD", "A.GLY", "B.GLY", "C.GLY"};
  PaintList(expected, names, 1);
  ExpectSamePicture(pc.Screen(), expected, "list-at-start");
  PressDown(pc);
  PressDown(pc);
  EXPECT_EQ(EditorState.FileListIndex, 3);
  PaintList(expected, names, 3);
  ExpectSamePicture(pc.Screen(), expected, "list-stepped-down");
  PressUp(pc);
  PaintList(expected, names, 2);
  ExpectSamePicture(pc.Screen(), expected, "list-stepped-up");
  EXPECT_TRUE(PointerShown(pc));
}

TEST(FileBrowser, TwoHundredFontFilesFillTheListTo148AndTheLastShowsBlankLines) {
  HeadlessPc pc;
  std::vector<std::string> names = {".", ".."};
  for (int i = 0; i < 200; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.GLY", i);
    WriteHostFile(pc.PathOf(name), "");
    if (names.size() < 148) names.push_back(name);
  }
  pc.Start();
  EXPECT_EQ(EditorState.FileListCount, 149);
  EXPECT_EQ(ListedNames().back(), "F145.GLY");
  EXPECT_EQ(EditorState.FileList[149].EntryText.View(), Padded(""));
  EXPECT_EQ(EditorState.FileList[150].EntryText.View(), Padded(""));
  Select(pc, 148);
  PressDown(pc);  // nothing follows the last entry
  EXPECT_EQ(EditorState.FileListIndex, 148);
  Picture expected = pc.Screen();
  PaintList(expected, names, 148);
  ExpectSamePicture(pc.Screen(), expected, "list-last-entry");
  Select(pc, 1);
  PressUp(pc);
  EXPECT_EQ(EditorState.FileListIndex, 1);
}

// Listing costs what the list shows, not what the directory holds: one
// reading of the names, and the look-ups of the fonts listed.
TEST(FileBrowser, AListAmongThousandsOfFontsReadsTheNamesOnceAndLooksUpNoMoreThanAmongAFew) {
  std::vector<long> lookUps;
  for (int fonts : {300, 3000}) {
    HeadlessPc pc;
    fs::create_directory(pc.PathOf("SUB"));
    for (int i = 0; i < fonts; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%04d.GLY", i);
      WriteHostFile(pc.PathOf(name), "");
    }
    pc.Start();
    pc.Tick();
    std::vector<OsCall> made;
    OsFaults = {};
    OsFaults.Trace = &made;
    host::RelistFiles(pc.Pc());
    pc.Tick();
    OsFaults = {};
    EXPECT_EQ(std::count(made.begin(), made.end(), OsCall::Duplicate), 1) << fonts << " fonts";
    lookUps.push_back(std::count_if(made.begin(), made.end(),
                                    [](OsCall call) { return call == OsCall::Access || call == OsCall::Status; }));
    std::vector<std::string> listed = ListedNames();
    ASSERT_EQ(listed.size(), 148u);
    EXPECT_EQ(listed[2], "SUB/");
    EXPECT_EQ(listed.back(), "F0144.GLY");
  }
  EXPECT_EQ(lookUps[0], lookUps[1]);
}

TEST(FileBrowser, HiddenDirectoriesAreNotListedButHiddenAndReadOnlyFontFilesAre) {
  HeadlessPc pc;
  fs::create_directory(pc.PathOf(".config"));
  fs::create_directory(pc.PathOf("SHOWN"));
  WriteHostFile(pc.PathOf(".HIDDEN.GLY"), "");
  WriteHostFile(pc.PathOf("LOCKED.GLY"), "");
  chmod(pc.PathOf("LOCKED.GLY").c_str(), 0444);
  pc.Start();
  std::vector<std::string> names = ListedNames();
  EXPECT_EQ(names.size(), 5u) << testing::PrintToString(names);
  EXPECT_EQ(SlotOf("SHOWN"), 3);
  EXPECT_NE(SlotOf("LOCKED.GLY"), 0);
  for (const std::string& name : names) EXPECT_EQ(name.find("CONFIG"), std::string::npos) << name;
  EXPECT_FALSE(EditorState.FileList[4].IsDirectory);
  EXPECT_FALSE(EditorState.FileList[5].IsDirectory);
}

TEST(FileBrowser, EnteringDotListsTheSameAndDotDotTheParent) {
  HeadlessPc pc;
  fs::create_directory(pc.PathOf("SUB"));
  WriteHostFile(pc.PathOf("SUB/INNER.GLY"), "");
  WriteHostFile(pc.PathOf("OUTER.GLY"), "");
  pc.Start();
  std::vector<std::string> top = {"./", "../", "SUB/", "OUTER.GLY"};
  ASSERT_EQ(ListedNames(), top);
  Select(pc, 4);
  SelectNamed(pc, ".");
  EXPECT_EQ(ListedNames(), top);
  EXPECT_EQ(EditorState.FileListIndex, 1);
  SelectNamed(pc, "SUB");
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"./", "../", "INNER.GLY"}));
  EXPECT_EQ(fs::current_path(), fs::path(pc.PathOf("SUB")));
  Picture expected = pc.Screen();
  PaintList(expected, {".", "..", "INNER.GLY"}, 1);
  ExpectSamePicture(pc.Screen(), expected, "list-entered");
  SelectNamed(pc, "..");
  EXPECT_EQ(ListedNames(), top);
  EXPECT_EQ(EditorState.FileListIndex, 1);
  EXPECT_FALSE(pc.Ended());
}

// Inside directories removed from under the editor, the list still has its
// way out: "." and "..", and ".." leads to the nearest parent that exists.
TEST(FileBrowser, ARemovedDirectoryListsItsDotsAndDotDotLeadsToTheNearestParentThatExists) {
  HeadlessPc pc;
  fs::create_directories(pc.PathOf("SUB/DEEP"));
  WriteHostFile(pc.PathOf("OUTER.GLY"), "");
  pc.Start();
  SelectNamed(pc, "SUB");
  SelectNamed(pc, "DEEP");
  fs::remove_all(pc.PathOf("SUB"));
  SelectNamed(pc, ".");
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"./", "../"}));
  EXPECT_EQ(EditorState.FileListIndex, 1);
  Picture expected = pc.Screen();
  PaintList(expected, {".", ".."}, 1);
  ExpectSamePicture(pc.Screen(), expected, "list-of-a-removed-directory");
  SelectNamed(pc, "..");
  EXPECT_EQ(fs::current_path(), fs::path(pc.Directory()));
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"./", "../", "OUTER.GLY"}));
  EXPECT_EQ(PendingIoError, 0);
  EXPECT_FALSE(pc.Ended());
  EXPECT_TRUE(PointerShown(pc));
}

TEST(FileBrowser, ADirectoryRemovedAfterItWasListedIsReportedAndTheEditorGoesOn) {
  HeadlessPc pc;
  fs::create_directory(pc.PathOf("GONE"));
  WriteFont(pc.PathOf("KEEP.GLY"), MakeFont(Colour, "The font being edited", 3));
  pc.Start();
  SelectNamed(pc, "KEEP.GLY");
  FontRecord edited = ActiveFont;
  GlyphTable work = WorkGlyphs;
  std::string current(EditorState.CurrentFontFile.View());
  fs::remove(pc.PathOf("GONE"));
  Picture expected = pc.Screen();
  SelectNamed(pc, "GONE");
  ASSERT_FALSE(pc.Ended()) << pc.Console();
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"./", "../", "KEEP.GLY"}));
  EXPECT_EQ(EditorState.FileListIndex, 1);
  EXPECT_EQ(PendingIoError, 0);
  PaintFailure(expected, "Error Opening Dir     ");
  PaintList(expected, {".", "..", "KEEP.GLY"}, 1);
  ExpectSamePicture(pc.Screen(), expected, "directory-gone");
  EXPECT_EQ(WorkGlyphs, work);
  EXPECT_EQ(ActiveFont.Mode, edited.Mode);
  EXPECT_EQ(ActiveFont.Description.View(), edited.Description.View());
  EXPECT_EQ(EditorState.CurrentFontFile.View(), current);
  EXPECT_TRUE(PointerShown(pc));
}

TEST(FileBrowser, HostNamesThatNeedAliasesListAndLoad) {
  HeadlessPc pc;
  const std::vector<std::string> hostNames = {"my long font name.gly", "lower.gly", "with space.gly"};
  for (size_t i = 0; i < hostNames.size(); ++i)
    WriteFont(pc.PathOf(hostNames[i]), MakeFont(Mono, "Font " + std::to_string(i), static_cast<int>(i)));
  pc.Start();
  std::vector<std::string> names = ListedNames();
  ASSERT_EQ(names.size(), 5u) << testing::PrintToString(names);
  for (int slot = 3; slot <= 5; ++slot) {
    Select(pc, slot);
    PressSelect(pc);
    std::string description(ActiveFont.Description.View());
    ASSERT_TRUE(description.starts_with("Font ")) << names[slot - 1] << " did not load";
    std::string path(EditorState.CurrentFontFile.View());
    EXPECT_EQ(path, pc.PathOf(names[slot - 1])) << "the path is the directory, one separator, the listed name";
    int loaded = description[5] - '0';
    EXPECT_EQ(WorkGlyphs, MakeFont(Mono, "", loaded).Glyphs) << hostNames[loaded];
  }
  EXPECT_NE(SlotOf("LOWER.GLY"), 0);
}

TEST(FileBrowser, AColourLoadShowsTheWholeFontAndSetsTheRegisters) {
  HeadlessPc pc;
  FontImage font = MakeFont(Colour, "A sixteen-colour font!", 5);
  WriteFont(pc.PathOf("COLOUR.GLY"), font);
  WriteFont(pc.PathOf("MONO.GLY"), MakeFont(Mono, "A Mono font", 1));
  pc.Start();
  SelectNamed(pc, "MONO.GLY");
  ASSERT_EQ(ActiveFont.Mode, Mono);
  std::vector<DacLevels> monoRegisters = FontRegisters(pc);
  SelectSlotOf(pc, "COLOUR.GLY");
  Picture expected = pc.Screen();
  PressSelect(pc);

  EXPECT_EQ(FontRegisters(pc), PaletteOf(font));
  EXPECT_EQ(EditorState.CurrentGlyph, 0);
  EXPECT_EQ(EditorState.CurrentFontFile.View(), pc.PathOf("COLOUR.GLY"));
  EXPECT_EQ(WorkGlyphs, font.Glyphs);
  EXPECT_EQ(ActiveFont.Glyphs, font.Glyphs);
  EXPECT_EQ(DefaultDescription.View(), "A sixteen-colour font!");
  PaintFace(expected, SmileyImage);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      expected[static_cast<size_t>((118 + r) * 320 + 17 + c)] = EditorState.SavedCheckMark[r * 5 + c];
  PaintGlyph(expected, font.Glyphs, 0, Colour);
  PaintText(expected, "A sixteen-colour font!", 128, 19, 64, 16);
  PaintText(expected, "0  ", 15, 15, 64, 55);
  PaintText(expected, "!", 5, 15, 64, 55);
  ExpectSamePicture(pc.Screen(), expected, "colour-loaded", {}, OutsideTheColourPanel());
  EXPECT_NE(FontRegisters(pc), monoRegisters);
  EXPECT_TRUE(PointerShown(pc));
}

TEST(FileBrowser, AMonoLoadClearsTheCheckBoxAndKeepsTheRegistersAndSliders) {
  HeadlessPc pc;
  FontImage font = MakeFont(Mono, "A Mono font", 2);
  WriteFont(pc.PathOf("MONO.GLY"), font);
  pc.Start();
  std::vector<DacLevels> registers = FontRegisters(pc);
  SelectSlotOf(pc, "MONO.GLY");
  Picture expected = pc.Screen();
  PressSelect(pc);
  EXPECT_EQ(FontRegisters(pc), registers);
  EXPECT_EQ(ActiveFont.Mode, Mono);
  PaintFace(expected, SmileyImage);
  FillPicture(expected, 17, 118, 21, 122, 16);
  PaintGlyph(expected, font.Glyphs, 0, Mono);
  PaintText(expected, Padded("A Mono font") + "          ", 128, 19, 64, 16);  // 22 positions, zero bytes blank
  PaintText(expected, "0  ", 15, 15, 64, 55);
  PaintText(expected, "!", 5, 15, 64, 55);
  // The panel is drawn again, but with the same registers and colour it shows the same.
  ExpectSamePicture(pc.Screen(), expected, "mono-loaded");
}

TEST(FileBrowser, AFailedLoadChangesNothingAndSaveStillWritesTheFileNamedBefore) {
  HeadlessPc pc;
  FontImage font = MakeFont(Colour, "The good font", 4);
  WriteFont(pc.PathOf("GOOD.GLY"), font);
  WriteHostFile(pc.PathOf("BAD.GLY"), "not a font");
  pc.Start();
  SelectNamed(pc, "GOOD.GLY");
  ClickAt(pc, CellPoint(0, 0));  // paints cell (0, 0) of glyph 0 in colour 0
  GlyphTable edited = WorkGlyphs;
  ASSERT_NE(edited, font.Glyphs);
  std::vector<DacLevels> registers = FontRegisters(pc);
  Picture expected = pc.Screen();
  SelectNamed(pc, "BAD.GLY");
  PaintFailure(expected, "Error Loading Font    ");
  PaintList(expected, {".", "..", "BAD.GLY", "GOOD.GLY"}, SlotOf("BAD.GLY"));
  ExpectSamePicture(pc.Screen(), expected, "load-failed");
  EXPECT_EQ(WorkGlyphs, edited);
  EXPECT_EQ(ActiveFont.Glyphs, edited);
  EXPECT_EQ(EditorState.CurrentGlyph, 0);
  EXPECT_EQ(FontRegisters(pc), registers);
  EXPECT_EQ(PendingIoError, 0);

  PressSave(pc);
  EXPECT_EQ(ReadHostFile(pc.PathOf("BAD.GLY")), "not a font");
  FontImage written;
  std::string bytes = ReadHostFile(pc.PathOf("GOOD.GLY"));
  ASSERT_EQ(DecodeFontImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), written),
            FontImageCheck::Whole);
  EXPECT_EQ(written.Glyphs, edited);
}

TEST(FileBrowser, SelectingTheSameFontAgainDiscardsTheEdits) {
  HeadlessPc pc;
  FontImage font = MakeFont(Mono, "Mono", 0);
  WriteFont(pc.PathOf("MONO.GLY"), font);
  pc.Start();
  SelectNamed(pc, "MONO.GLY");
  ClickAt(pc, CellPoint(0, 0));
  ASSERT_NE(WorkGlyphs, font.Glyphs);
  PressSelect(pc);
  EXPECT_EQ(WorkGlyphs, font.Glyphs);
}

// A Colour font loaded from its file, ready to be saved back.
struct LoadedEditor {
  HeadlessPc Pc;
  std::string Path;
  std::string Before;
  LoadedEditor() {
    Path = Pc.PathOf("FONT.GLY");
    WriteFont(Path, MakeFont(Colour, "Being edited", 6));
    Before = ReadHostFile(Path);
    Pc.Start();
    SelectNamed(Pc, "FONT.GLY");
    ClickAt(Pc, CellPoint(0, 0));  // an edit that a save makes visible in the file
  }
  bool Saved() { return ReadHostFile(Path) != Before; }
};

TEST(SaveButton, ASaveOntoAFullDiskKeepsTheFileAndTheFontAndCanBeTriedAgain) {
  LoadedEditor editor;
  HeadlessPc& pc = editor.Pc;
  GlyphTable work = WorkGlyphs;
  std::vector<DacLevels> registers = FontRegisters(pc);
  Picture expected = pc.Screen();
  {
    FileSizeLimit limit(1000);  // too little even for the copy of the old file
    PressSave(pc);
  }
  ASSERT_FALSE(pc.Ended()) << pc.Console();
  EXPECT_TRUE(ReadHostFile(editor.Path) == editor.Before);
  EXPECT_EQ(HostNames(pc.Directory()), (std::vector<std::string>{"FONT.GLY", "GLYFO.TMP"}));
  PaintFailure(expected, "Error Saving Font     ");
  ExpectSamePicture(pc.Screen(), expected, "save-failed");
  EXPECT_EQ(PendingIoError, 0);
  EXPECT_EQ(WorkGlyphs, work);
  EXPECT_EQ(ActiveFont.Mode, Colour);
  EXPECT_EQ(ActiveFont.Description.View(), std::string_view("Being edited\0\0\0\0\0\0\0\0\0\0", 22));
  EXPECT_EQ(EditorState.CurrentFontFile.View(), editor.Path);
  EXPECT_EQ(FontRegisters(pc), registers);
  EXPECT_TRUE(PointerShown(pc));

  PressSave(pc);
  EXPECT_TRUE(editor.Saved());
  FontImage written;
  std::string bytes = ReadHostFile(editor.Path);
  ASSERT_EQ(DecodeFontImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), written),
            FontImageCheck::Whole);
  EXPECT_EQ(written.Glyphs, work);
}

TEST(SaveButton, SavesWhenPressedAndSlidOffAndWhenAnExitIsReleasedOverIt) {
  struct Case {
    std::string What;
    int PressX, ReleaseX, ReleaseY;
  };
  const Case cases[] = {{"save pressed, released off it", 283, 200, 60},
                        {"exit pressed, released over save", 294, 283, 3}};
  for (const Case& c : cases) {
    LoadedEditor editor;
    PointAt(editor.Pc, c.PressX, 3);
    editor.Pc.Press(Button::Left);
    editor.Pc.Tick();
    PointAt(editor.Pc, c.ReleaseX, c.ReleaseY);
    editor.Pc.Release();
    editor.Pc.Tick();
    EXPECT_FALSE(editor.Pc.Ended()) << c.What;
    EXPECT_TRUE(editor.Saved()) << c.What;
  }
}

TEST(SaveButton, RightAfterStartUpItWritesAndShowsNothing) {
  HeadlessPc pc;
  WriteHostFile(pc.PathOf("FONT.GLY"), "untouched");
  pc.Start();
  Picture before = pc.Screen();
  PressSave(pc);
  EXPECT_EQ(HostNames(pc.Directory()), (std::vector<std::string>{"FONT.GLY", "GLYFO.TMP"}));
  EXPECT_EQ(ReadHostFile(pc.PathOf("FONT.GLY")), "untouched");
  ExpectSamePicture(pc.Screen(), before, "save-at-start");
  EXPECT_TRUE(PointerShown(pc));
}

// The host's own list of the directory: a font chosen there loads as the
// select button loads it, and a file put there from outside is listed.
void StartWithTwoFonts(HeadlessPc& pc) {
  WriteFont(pc.PathOf("FIRST.GLY"), MakeFont(Colour, "First", 3));
  WriteFont(pc.PathOf("SECOND.GLY"), MakeFont(Mono, "Second", 5));
  pc.Start();
}

TEST(HostFontList, AFontChosenThereLoadsExactlyAsTheSelectButtonLoadsIt) {
  Bytes expected;
  {
    HeadlessPc selected;
    StartWithTwoFonts(selected);
    SelectNamed(selected, "SECOND.GLY");
    expected = selected.Screen();
  }
  HeadlessPc chosen;
  StartWithTwoFonts(chosen);
  ASSERT_TRUE(host::ChooseFont(chosen.Pc(), "SECOND.GLY"));
  chosen.Tick();
  ExpectSamePicture(chosen.Screen(), expected, "HostFontList_Chosen", DacPalette8(chosen.Pc()));
  std::lock_guard<std::mutex> hold(chosen.Pc().Lock);
  EXPECT_EQ(chosen.Pc().Desktop.Title, "SECOND.GLY (" + chosen.Directory() + ") - Glyfo");
}

TEST(HostFontList, AFilePutThereFromOutsideIsListedAndCanBeChosen) {
  Bytes expected;
  {
    HeadlessPc fresh;  // started with the third font there already
    StartWithTwoFonts(fresh);
    WriteFont(fresh.PathOf("THIRD.GLY"), MakeFont(Colour, "Third", 7));
    PressSelect(fresh);  // "." read again
    expected = fresh.Screen();
  }
  HeadlessPc pc;
  StartWithTwoFonts(pc);
  WriteFont(pc.PathOf("THIRD.GLY"), MakeFont(Colour, "Third", 7));
  host::RelistFiles(pc.Pc());
  pc.Tick();
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"./", "../", "FIRST.GLY", "SECOND.GLY", "THIRD.GLY"}));
  ExpectSamePicture(pc.Screen(), expected, "HostFontList_Relisted", DacPalette8(pc.Pc()));
  // One put there after the last listing is listed as it is chosen.
  WriteFont(pc.PathOf("FOURTH.GLY"), MakeFont(Mono, "Fourth", 9));
  ASSERT_TRUE(host::ChooseFont(pc.Pc(), "FOURTH.GLY"));
  pc.Tick();
  EXPECT_EQ(ListedNames(),
            (std::vector<std::string>{"./", "../", "FIRST.GLY", "FOURTH.GLY", "SECOND.GLY", "THIRD.GLY"}));
  EXPECT_EQ(ActiveFont.Description.View().substr(0, 6), "Fourth");
}

TEST(HostFontList, AChoiceWhileATextFieldReadsKeysIsRefusedAndAMissingFontSaysSo) {
  HeadlessPc pc;
  StartWithTwoFonts(pc);
  OpenDescriptionField(pc);
  EXPECT_FALSE(host::ChooseFont(pc.Pc(), "SECOND.GLY"));
  pc.Type("\r");
  pc.Tick(2);
  EXPECT_NE(ActiveFont.Description.View().substr(0, 6), "Second");
  ASSERT_TRUE(host::ChooseFont(pc.Pc(), "GONE.GLY"));
  pc.Tick();
  EXPECT_TRUE(Shows(pc, "Error Loading Font    "));
}

}  // namespace
