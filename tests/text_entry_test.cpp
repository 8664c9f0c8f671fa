// The two keyboard fields: a new font by its typed name, and the
// description edited in place, driven through the main loop as a person
// would, with keys, ticks and the mouse.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_state.h"
#include "editor/startup.h"
#include "font/active_font.h"
#include "font_codec/font_codec.h"
#include "editor_test_support.h"
#include "platform_fixture.h"
#include "screen_images/small_images.h"
#include "host/headless/headless_pc.h"
#include "input/mouse.h"
#include "screen/video_modes.h"

namespace {

namespace fs = std::filesystem;
using host::Button;
using host::HeadlessPc;

constexpr std::string_view StartDescription = "Created by Glyfo V5.0";
constexpr std::string_view CreationError = "Error Creating File   ";

struct Stroke {
  uint8_t Char;
  uint8_t Scan = 0;
};

using Strokes = std::vector<Stroke>;

Strokes Typed(std::string_view text) {
  Strokes strokes;
  for (char c : text) strokes.push_back({static_cast<uint8_t>(c)});
  return strokes;
}

Strokes operator+(Strokes a, const Strokes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Strokes UpArrow = {{0, 72}};
const Strokes DeleteKey = {{0, 83}};

void Send(HeadlessPc& pc, const Strokes& strokes) {
  for (const Stroke& stroke : strokes) pc.Key(stroke.Char, stroke.Scan);
}

bool WaitingForKey(HeadlessPc& pc) {
  std::lock_guard<std::mutex> hold(pc.Pc().Lock);
  return pc.Pc().WaitingForKey;
}

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& tested) {
  return tested.param.What;
}

std::string CurrentFontFile() { return std::string(EditorState.CurrentFontFile.View()); }

// Every file and directory under root with its bytes, to show that nothing
// anywhere changed.
std::map<std::string, std::string> TreeOf(const std::string& root) {
  std::map<std::string, std::string> tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    std::string name = fs::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      tree[name + "/"] = "";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      tree[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return tree;
}

// The list panel after a build: slot 1 in the name field, the next ten in
// the lines below it.
void PaintList(Picture& picture, const std::vector<std::string>& entries) {
  for (size_t slot = 0; slot < 11; ++slot) {
    std::string text = Padded(slot < entries.size() ? entries[slot] : "", 12);
    PaintText(picture, text, 188, slot == 0 ? 80 : 84 + 10 * static_cast<int>(slot), 64, 16);
  }
}

// The bytes of an empty Colour font: the header, 12800 zero bytes of glyphs,
// and the registers 0 to 15 as they are.
std::string EmptyColourFile(HeadlessPc& pc, std::string_view description) {
  std::string file(ColourImageSize, '\0');
  file.replace(DescriptionOffset, description.size(), description);
  file.replace(MagicOffset, MagicSize, FontMagic);
  file[ModeOffset] = static_cast<char>(Colour);
  for (int i = 0; i < 16; ++i) {
    host::DacLevels levels = pc.Dac(i);
    file[static_cast<size_t>(PaletteOffset + 3 * i)] = static_cast<char>(levels.red);
    file[static_cast<size_t>(PaletteOffset + 3 * i + 1)] = static_cast<char>(levels.green);
    file[static_cast<size_t>(PaletteOffset + 3 * i + 2)] = static_cast<char>(levels.blue);
  }
  return file;
}

// The 21 characters of the start-up description leave position 22 as it
// was: zero.
const std::string StartDescriptionBytes = std::string(StartDescription) + '\0';

// Opens a field, types the keys and checks that the field's cells at (x, y)
// show shown, filled with spaces, and nothing else changed; the picture
// expected from then on.
Picture TypeIntoField(HeadlessPc& pc, void (*open)(HeadlessPc&), const Strokes& keys, std::string_view shown, int16_t x,
                      int16_t y, size_t cells, const std::string& name) {
  Picture expected = pc.Screen();
  open(pc);
  EXPECT_TRUE(WaitingForKey(pc));
  EXPECT_FALSE(PointerShown(pc)) << "a field reads keys with the pointer hidden";
  Send(pc, keys);
  PaintText(expected, Padded(shown, cells), x, y, 64, 16);
  ExpectSamePicture(pc.Screen(), expected, name);
  return expected;
}

// ---- the name field ---------------------------------------------------------

struct NameCase {
  const char* What;
  Strokes Keys;          // typed after the field opened, before Enter
  std::string Shown;     // the name field's first 12 cells just before Enter
  std::string FileName;  // the file made by Enter, as DOS names it
  std::string HostName = FileName;
};

class NameKeys : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameKeys, ShowTheTypedNameAndMakeItsFile) {
  const NameCase& test = GetParam();
  HeadlessPc pc;
  pc.Start();
  TypeIntoField(pc, OpenNameField, test.Keys, test.Shown, 188, 80, 12, std::string("NameKeys_") + test.What);

  pc.Type("\r");
  EXPECT_FALSE(WaitingForKey(pc));
  EXPECT_TRUE(PointerShown(pc));
  EXPECT_TRUE(fs::exists(pc.PathOf(test.HostName))) << test.HostName;
  EXPECT_EQ(CurrentFontFile(), pc.PathOf(test.FileName));
  EXPECT_EQ(EditorState.NameInput.View(), test.FileName);
}

INSTANTIATE_TEST_SUITE_P(
    TextEntry, NameKeys,
    ::testing::Values(NameCase{"abc", Typed("abc"), "abc_", "ABC.GLY"},
                      NameCase{"NinthIgnored", Typed("abcdefghij"), "abcdefgh_", "ABCDEFGH.GLY"},
                      NameCase{"BackspaceOnEmpty", Typed("\b\bab"), "ab_", "AB.GLY"},
                      NameCase{"Backspace", Typed("abc\b\bd"), "ad_", "AD.GLY"},
                      NameCase{"BackspaceFromFull", Typed("abcdefgh\b\b"), "abcdef_", "ABCDEF.GLY"},
                      NameCase{"BackspaceAtTheLimit", Typed("abcdefgh\bx"), "abcdefgx_", "ABCDEFGX.GLY"},
                      NameCase{"ExclamationIgnored", Typed("a!b"), "ab_", "AB.GLY"},
                      NameCase{"SpaceIgnored", Typed("a b"), "ab_", "AB.GLY"},
                      NameCase{"EscapeAndControlsIgnored", Typed("a\x1b\t\x7") + Typed("b"), "ab_", "AB.GLY"},
                      NameCase{"UpArrowTypesH", Typed("a") + UpArrow, "aH_", "AH.GLY"},
                      NameCase{"DeleteTypesS", DeleteKey + Typed("x"), "Sx_", "SX.GLY"},
                      NameCase{"CodesAbove131Ignored", Typed("a\x84\xc8\xffz"), "az_", "AZ.GLY"},
                      // Code 131 is the last one taken; only a to z become capitals.
                      NameCase{"Code131Taken", Typed("a\x83"), "a\x83_", "A\x83.GLY", "A\u00e2.GLY"},
                      NameCase{"DigitsAndSigns", Typed("x-1_2~"), "x-1_2~_", "X-1_2~.GLY"}),
    CaseName<NameCase>);

TEST(NewFont, ReplacesTheEditedFontWithAnEmptyColourFontShownAsAtStartUp) {
  HeadlessPc pc;
  pc.Start();
  Picture expected = pc.Screen();
  PaintGlyph(expected, GlyphTable{}, 0, Colour);
  PaintFace(expected, SmileyImage);
  PaintList(expected, {".", "..", "ABC.GLY"});
  // Another font is being edited: Mono, glyph 2 with two cells set, its
  // description typed.
  ClickAt(pc, CheckBoxPoint);
  ClickAt(pc, NextGlyphPoint);
  ClickAt(pc, CellPoint(2, 3));
  ClickAt(pc, CellPoint(7, 7));
  OpenDescriptionField(pc);
  pc.Type("\b\b\b\bmine\r");
  ASSERT_EQ(ActiveFont.Mode, Mono);
  ASSERT_EQ(EditorState.CurrentGlyph, 2);
  ASSERT_NE(WorkGlyphs, GlyphTable{});

  OpenNameField(pc);
  pc.Type("abc\r");
  ASSERT_TRUE(fs::exists(pc.PathOf("ABC.GLY")));
  EXPECT_EQ(CurrentFontFile(), pc.PathOf("ABC.GLY"));
  EXPECT_EQ(EditorState.FileListIndex, 1);
  EXPECT_EQ(ActiveFont.Mode, Colour);
  EXPECT_EQ(EditorState.CurrentGlyph, 1);
  EXPECT_EQ(WorkGlyphs, GlyphTable{});
  EXPECT_EQ(ActiveFont.Glyphs, GlyphTable{});
  EXPECT_EQ(ActiveFont.Description.View(), StartDescription);
  ExpectSamePicture(pc.Screen(), expected, "NewFont_EmptyFontShown", DacPalette8(pc.Pc()));
  EXPECT_TRUE(PointerShown(pc));
  // Saved at once. The description's 22nd position is the edited one's.
  EXPECT_TRUE(ReadHostFile(pc.PathOf("ABC.GLY")) == EmptyColourFile(pc, "Created by Glyfo V5.0 "));
}

TEST(NewFont, TwoNewFontsGetTheirOwnNames) {
  HeadlessPc pc;
  pc.Start();
  OpenNameField(pc);
  pc.Type("abc\r");
  OpenNameField(pc);
  pc.Type("de\r");
  EXPECT_TRUE(fs::exists(pc.PathOf("ABC.GLY")));
  EXPECT_TRUE(fs::exists(pc.PathOf("DE.GLY")));
  EXPECT_FALSE(fs::exists(pc.PathOf("DEC.GLY")));
  EXPECT_EQ(CurrentFontFile(), pc.PathOf("DE.GLY"));
}

TEST(NewFont, AKeyTypedBeforeTheFieldOpenedComesFirst) {
  HeadlessPc pc;
  pc.Start();
  pc.Type("7");
  pc.Tick(3);  // the main loop does not read keys
  OpenNameField(pc);
  pc.Type("x\r");
  EXPECT_TRUE(fs::exists(pc.PathOf("7X.GLY")));
}

TEST(NewFont, HostNamesAreFoundCaseInsensitively) {
  HeadlessPc pc;
  { std::ofstream(pc.PathOf("abc.gly")) << "an old font"; }
  pc.Start();
  OpenNameField(pc);
  pc.Type("abc\r");
  // The file of that DOS name is the one emptied, its bytes kept beside it
  // under the same name with .bak; no other file appears.
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(pc.Directory()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"GLYFO.TMP", "abc.bak", "abc.gly"}));
  EXPECT_EQ(ReadHostFile(pc.PathOf("abc.bak")), "an old font");
}

TEST(NewFont, AnExistingFileOfThatNameIsEmptiedAndRewritten) {
  HeadlessPc pc;
  pc.Start();
  WriteHostFile(pc.PathOf("ABC.GLY"), std::string(20000, 'x'));
  OpenNameField(pc);
  pc.Type("abc\r");
  EXPECT_TRUE(ReadHostFile(pc.PathOf("ABC.GLY")) == EmptyColourFile(pc, StartDescriptionBytes))
      << "the old tail would stay behind a save that does not empty the file first";
  // The font it replaced is kept, and the save into the emptied file keeps it so.
  EXPECT_TRUE(ReadHostFile(pc.PathOf("ABC.BAK")) == std::string(20000, 'x'));
}

TEST(NewFont, TakesThePaletteTheColourRegistersHold) {
  HeadlessPc pc;
  pc.Start();
  ClickAt(pc, SwatchPoint(9));
  ASSERT_EQ(EditorState.SelectedColour, 9);
  PointAt(pc, SliderPoint(RedChannel, 70));  // its red slider, pressed far to the right
  pc.Press(Button::Left);
  pc.Tick(2);
  pc.Release();
  pc.Tick(2);
  ASSERT_NE(pc.Dac(9), (host::DacLevels{21, 21, 63})) << "the slider changed nothing";
  OpenNameField(pc);
  pc.Type("abc\r");
  EXPECT_TRUE(ReadHostFile(pc.PathOf("ABC.GLY")) == EmptyColourFile(pc, StartDescriptionBytes));
  EXPECT_EQ(static_cast<uint8_t>(ReadHostFile(pc.PathOf("ABC.GLY"))[PaletteOffset + 3 * 9]), pc.Dac(9).red);
}

// A load makes its description the one every later new font starts with.
TEST(NewFont, TakesTheDescriptionOfTheFontLoadedBefore) {
  HeadlessPc pc;
  const std::string loaded = "Twenty-two characters!";
  std::string mono(MonoImageSize, '\0');
  mono.replace(DescriptionOffset, DescriptionSize, loaded);
  mono.replace(MagicOffset, MagicSize, FontMagic);
  WriteHostFile(pc.PathOf("OLD.GLY"), mono);
  pc.Start();
  PressDown(pc);  // ".", "..", "OLD.GLY"
  PressDown(pc);
  PressSelect(pc);
  ASSERT_EQ(ActiveFont.Mode, Mono) << "OLD.GLY did not load";
  OpenNameField(pc);
  pc.Type("abc\r");
  EXPECT_EQ(ActiveFont.Description.View(), loaded);
  EXPECT_TRUE(ReadHostFile(pc.PathOf("ABC.GLY")) == EmptyColourFile(pc, loaded));
  Picture expected = pc.Screen();
  PaintText(expected, loaded, 128, 19, 64, 16);
  ExpectSamePicture(pc.Screen(), expected, "NewFont_LoadedDescription");
}

TEST(NewFont, SaveAfterAChangeOfDirectoryStillWritesTheNewFile) {
  HeadlessPc pc;
  fs::create_directory(pc.PathOf("SUB"));
  WriteHostFile(pc.PathOf("SUB/ABC.GLY"), "another font of the same name");
  pc.Start();
  OpenNameField(pc);
  pc.Type("abc\r");
  // The list is ".", "..", "SUB", "ABC.GLY": into SUB, then draw and save.
  PressDown(pc);
  PressDown(pc);
  PressSelect(pc);
  ASSERT_TRUE(fs::equivalent(fs::current_path(), pc.PathOf("SUB")));
  ClickAt(pc, CheckBoxPoint);    // Mono
  ClickAt(pc, CellPoint(0, 0));  // one cell of glyph 1
  PressSave(pc);
  EXPECT_EQ(ReadHostFile(pc.PathOf("SUB/ABC.GLY")), "another font of the same name");
  std::string saved = ReadHostFile(pc.PathOf("ABC.GLY"));
  ASSERT_GE(saved.size(), static_cast<size_t>(MonoImageSize));
  EXPECT_EQ(saved[ModeOffset], static_cast<char>(Mono));
  EXPECT_EQ(static_cast<uint8_t>(saved[GlyphDataOffset + 8]), 0x80) << "glyph 1, row 0, column 0";
}

TEST(NewFont, AFailedSaveOfTheNewFileSaysSoAndKeepsTheNewFont) {
  HeadlessPc pc;
  pc.Start();
  Picture expected = pc.Screen();
  OpenNameField(pc);
  {
    FileSizeLimit limit(4000);  // a disk that fills up part-way through the glyphs
    pc.Type("abc\r");
  }
  EXPECT_FALSE(pc.Ended()) << pc.Console();
  EXPECT_EQ(ReadHostFile(pc.PathOf("ABC.GLY")), "") << "the new file stays as it was made";
  EXPECT_EQ(CurrentFontFile(), pc.PathOf("ABC.GLY"));
  EXPECT_EQ(ActiveFont.Mode, Colour);
  EXPECT_EQ(WorkGlyphs, GlyphTable{});
  EXPECT_EQ(ActiveFont.Description.View(), StartDescription);
  PaintGlyph(expected, GlyphTable{}, 0, Colour);
  PaintList(expected, {".", "..", "ABC.GLY"});
  PaintText(expected, "Error Saving Font     ", 128, 19, 64, 16);
  PaintFace(expected, FrownImage);
  ExpectSamePicture(pc.Screen(), expected, "NewFont_SaveFailed");
  PressSave(pc);  // and once there is room, the save button saves it
  EXPECT_TRUE(ReadHostFile(pc.PathOf("ABC.GLY")) == EmptyColourFile(pc, StartDescriptionBytes));
}

// ---- names that cannot be made -----------------------------------------------

struct RefusedName {
  const char* What;
  std::string Typed;
};

class RefusedNames : public ::testing::TestWithParam<RefusedName> {};

// The editor runs in run/ under the test's directory, beside a directory A
// and a file in it, so that a name that got out of run/ would show.
TEST_P(RefusedNames, ShowTheErrorKeepTheFontAndMakeNothingAnywhere) {
  const RefusedName& test = GetParam();
  HeadlessPc pc([] {
    if (chdir("run") != 0) return -1;
    return RunGlyfo();
  });
  fs::create_directories(pc.PathOf("run/SUB.GLY"));
  fs::create_directories(pc.PathOf("A"));
  fs::create_directories(pc.PathOf("run/A"));
  { std::ofstream(pc.PathOf("A/KEEP.GLY")) << "kept"; }
  { std::ofstream(pc.PathOf("run/LOCKED.GLY")) << "read-only"; }
  fs::permissions(pc.PathOf("run/LOCKED.GLY"), fs::perms::owner_read | fs::perms::group_read);
  pc.Start();
  ASSERT_FALSE(pc.Ended());
  WorkGlyphs.fill(3);
  ActiveFont.Glyphs = WorkGlyphs;
  EditorState.CurrentGlyph = 17;
  std::map<std::string, std::string> before = TreeOf(pc.Directory());
  Picture expected = pc.Screen();

  OpenNameField(pc);
  pc.Type(test.Typed + "\r");

  EXPECT_EQ(TreeOf(pc.Directory()), before);
  EXPECT_EQ(CurrentFontFile(), std::string(32, ' '));
  GlyphTable threes;
  threes.fill(3);
  EXPECT_EQ(WorkGlyphs, threes);
  EXPECT_EQ(ActiveFont.Mode, Colour);
  EXPECT_EQ(ActiveFont.Description.View(), StartDescription);
  EXPECT_EQ(EditorState.CurrentGlyph, 17);
  EXPECT_EQ(EditorState.FileListIndex, 1);
  EXPECT_FALSE(pc.Ended());
  EXPECT_TRUE(PointerShown(pc));
  // The list is rebuilt as it was, and covers the typed name.
  PaintText(expected, CreationError, 128, 19, 64, 16);
  PaintFace(expected, FrownImage);
  ExpectSamePicture(pc.Screen(), expected, std::string("RefusedNames_") + test.What);
}

INSTANTIATE_TEST_SUITE_P(
    TextEntry, RefusedNames,
    ::testing::Values(RefusedName{"Empty", ""}, RefusedName{"Slash", "a/keep"}, RefusedName{"Backslash", "a\\keep"},
                      RefusedName{"DotDot", ".."}, RefusedName{"Dot", "."}, RefusedName{"UpAndOver", "../a/x"},
                      RefusedName{"Drive", "c:"}, RefusedName{"DriveAndName", "c:abc"}, RefusedName{"Con", "con"},
                      RefusedName{"Nul", "NUL"}, RefusedName{"Prn", "prn"}, RefusedName{"Aux", "aux"},
                      RefusedName{"Com1", "com1"}, RefusedName{"Lpt9", "lpt9"}, RefusedName{"Clock", "clock$"},
                      RefusedName{"Star", "a*"}, RefusedName{"Question", "a?"}, RefusedName{"Quote", "a\""},
                      RefusedName{"Plus", "a+b"}, RefusedName{"Comma", "a,b"}, RefusedName{"Semicolon", "a;b"},
                      RefusedName{"Less", "a<b"}, RefusedName{"Equals", "a=b"}, RefusedName{"Greater", "a>b"},
                      RefusedName{"Brackets", "a[b]"}, RefusedName{"Bar", "a|b"}, RefusedName{"InnerDot", "a.b"},
                      RefusedName{"Delete127", "a\x7f"}, RefusedName{"ADirectory", "sub"},
                      RefusedName{"ReadOnlyFile", "locked"}),
    CaseName<RefusedName>);

// ---- the description field ----------------------------------------------------

struct DescriptionCase {
  const char* What;
  Strokes Keys;
  std::string Shown;   // the field's 23 cells just before Enter
  std::string Stored;  // ActiveFont.Description after Enter
};

class DescriptionKeys : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(DescriptionKeys, EditTheDescriptionInPlace) {
  const DescriptionCase& test = GetParam();
  HeadlessPc pc;
  pc.Start();
  Picture expected = TypeIntoField(pc, OpenDescriptionField, test.Keys, test.Shown, 128, 19, 23,
                                   std::string("DescriptionKeys_") + test.What);
  EXPECT_EQ(ActiveFont.Description.View(), StartDescription) << "the font keeps its description until Enter";

  pc.Type("\r");
  EXPECT_FALSE(WaitingForKey(pc));
  EXPECT_TRUE(PointerShown(pc));
  EXPECT_EQ(ActiveFont.Description.View(), test.Stored);
  PaintText(expected, Padded(test.Stored, 23), 128, 19, 64, 16);
  ExpectSamePicture(pc.Screen(), expected, std::string("DescriptionKeys_") + test.What + "_stored");
}

INSTANTIATE_TEST_SUITE_P(
    TextEntry, DescriptionKeys,
    ::testing::Values(
        // Enter with no change stores 22 characters ending in a space.
        DescriptionCase{"NoChange", {}, "Created by Glyfo V5.0_", "Created by Glyfo V5.0 "},
        DescriptionCase{"OneMore", Typed("x"), "Created by Glyfo V5.0x_", "Created by Glyfo V5.0x"},
        DescriptionCase{"FullRefusesMore", Typed("xyz"), "Created by Glyfo V5.0x_", "Created by Glyfo V5.0x"},
        DescriptionCase{"BackspaceFromFull", Typed("x\b"), "Created by Glyfo V5.0_", "Created by Glyfo V5.0 "},
        DescriptionCase{"SpaceTaken", Typed("\b\b\b\b ok"), "Created by Glyfo  ok_", "Created by Glyfo  ok  "},
        DescriptionCase{"ExclamationIgnored", Typed("!"), "Created by Glyfo V5.0_", "Created by Glyfo V5.0 "},
        DescriptionCase{"ControlsIgnored", Typed("\x1b\t"), "Created by Glyfo V5.0_", "Created by Glyfo V5.0 "},
        DescriptionCase{"UpArrowTypesH", UpArrow, "Created by Glyfo V5.0H_", "Created by Glyfo V5.0H"},
        DescriptionCase{"Rewritten", Typed(std::string(21, '\b') + "My font"), "My font_",
                        "My font" + std::string(15, ' ')},
        // Backspace on an empty description does nothing.
        DescriptionCase{"BackspaceOnEmpty", Typed(std::string(25, '\b') + "a"), "a_", "a" + std::string(21, ' ')}),
    CaseName<DescriptionCase>);

TEST(Description, AfterAnErrorMessageOnlyTheCursorIsAddedUntilEnter) {
  HeadlessPc pc;
  pc.Start();
  OpenNameField(pc);
  pc.Type("con\r");
  Picture expected = pc.Screen();
  OpenDescriptionField(pc);
  // The description has 21 characters: the cursor goes after them, over the
  // message, which stays in every other cell.
  PaintText(expected, std::string(CreationError.substr(0, 21)) + "_", 128, 19, 64, 16);
  ExpectSamePicture(pc.Screen(), expected, "Description_ErrorShownUnderTheCursor");
  pc.Type("AB");  // the field is full after the A
  PaintText(expected, std::string(CreationError.substr(0, 21)) + "A_", 128, 19, 64, 16);
  ExpectSamePicture(pc.Screen(), expected, "Description_TypedOverTheError");
  pc.Type("\r");
  PaintText(expected, "Created by Glyfo V5.0A ", 128, 19, 64, 16);
  ExpectSamePicture(pc.Screen(), expected, "Description_RedrawnByEnter");
}

TEST(Description, OneOfTwentyTwoFromAFileTakesNoMoreUntilBackspace) {
  HeadlessPc pc;
  std::string file(MonoImageSize, '\0');
  file.replace(DescriptionOffset, DescriptionSize, "Twenty-two characters!");
  file.replace(MagicOffset, MagicSize, FontMagic);
  WriteHostFile(pc.PathOf("FULL.GLY"), file);
  pc.Start();
  PressDown(pc);
  PressDown(pc);
  PressSelect(pc);  // ".", "..", "FULL.GLY": load it
  ASSERT_EQ(ActiveFont.Description.View(), "Twenty-two characters!");
  Picture expected = pc.Screen();
  OpenDescriptionField(pc);
  pc.Type("xy");
  PaintText(expected, "Twenty-two characters!_", 128, 19, 64, 16);  // the cursor at x = 304
  ExpectSamePicture(pc.Screen(), expected, "Description_FullFromAFile");
  pc.Type("\bs\r");
  EXPECT_EQ(ActiveFont.Description.View(), "Twenty-two characterss");
}

// ---- leaving --------------------------------------------------------------------

TEST(TextEntry, ClosingTheWindowWhileAFieldWaitsEndsAsTheExitButtonDoes) {
  for (bool nameField : {true, false}) {
    HeadlessPc pc;
    pc.Start();
    nameField ? OpenNameField(pc) : OpenDescriptionField(pc);
    pc.Type("abc");
    ASSERT_TRUE(WaitingForKey(pc));
    pc.CloseWindow();
    ExpectEndedCleanly(pc, 0);
    EXPECT_EQ(pc.Console(), "");
    EXPECT_FALSE(fs::exists(pc.PathOf("ABC.GLY"))) << "nothing is made without Enter";
  }
}

}  // namespace
