// Undo, redo, copy, paste, the glyph transforms and the window title, driven
// as a person would: command keys through the keyboard buffer, clicks, and
// the pictures and files they leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/edit_history.h"
#include "editor/editor_state.h"
#include "editor/glyph_clipboard.h"
#include "editor/glyph_transforms.h"
#include "editor/window_title.h"
#include "test_support.h"
#include "editor_test_support.h"
#include "font/active_font.h"
#include "font_codec/font_codec.h"
#include "platform_fixture.h"

namespace {

namespace fs = std::filesystem;
using host::Button;
using host::DacLevels;
using host::HeadlessPc;

struct Stroke {
  uint8_t Char;
  uint8_t Scan;
};
constexpr Stroke CtrlZ{26, 0x2C}, CtrlY{25, 0x15}, CtrlC{3, 0x2E}, CtrlX{24, 0x2D}, CtrlV{22, 0x2F}, CtrlS{19, 0x1F},
    CtrlF{6, 0x21}, CtrlG{7, 0x22}, CtrlR{18, 0x13}, CtrlN{14, 0x31}, CtrlE{5, 0x12}, CtrlDelete{0, 147}, AltUp{0, 152},
    AltDown{0, 160}, AltLeft{0, 155}, AltRight{0, 157}, AltR{0, 0x13}, AltI{0, 0x17};

// A command key and the tick that lets the main loop see it.
void Press(HeadlessPc& pc, Stroke key) {
  pc.Key(key.Char, key.Scan);
  pc.Tick();
}

std::string Title(HeadlessPc& pc) {
  std::lock_guard<std::mutex> hold(pc.Pc().Lock);
  return pc.Pc().Desktop.Title;
}

std::string& DesktopClipboard(HeadlessPc& pc) { return pc.Pc().Desktop.Clipboard; }

GlyphPixels Shown() { return PixelsOf(EditorState.CurrentGlyph); }

// An L in the top left corner and a dot, in colours 1 to 3: no transform
// leaves it as it was.
GlyphPixels LShape() {
  GlyphPixels pixels = {};
  for (int r = 0; r < 5; ++r) pixels[static_cast<size_t>(r * 8 + 1)] = 1;
  pixels[4 * 8 + 2] = pixels[4 * 8 + 3] = 2;
  pixels[6 * 8 + 6] = 3;
  return pixels;
}

// Draws pixels into the shown glyph with the grid and the swatches, as a person would.
void DrawByHand(HeadlessPc& pc, const GlyphPixels& pixels) {
  uint8_t selected = 255;
  for (int i = 0; i < 64; ++i) {
    uint8_t want = pixels[static_cast<size_t>(i)];
    if (Shown()[static_cast<size_t>(i)] == want) continue;
    if (ActiveFont.Mode == Colour && selected != want) {
      ClickAt(pc, SwatchPoint(want));
      selected = want;
    }
    ClickAt(pc, CellPoint(i / 8, i % 8));
  }
  ASSERT_EQ(Shown(), pixels);
}

// Everything but the status face and the file list, which show what happened
// on disk and which undo leaves alone.
Bytes OutsideFaceAndList() {
  Bytes mask(ScreenPixels, 1);
  FillPicture(mask, 310, 2, 314, 7, 0);
  FillPicture(mask, 186, 78, 300, 197, 0);
  return mask;
}

std::vector<DacLevels> Registers(HeadlessPc& pc) {
  std::vector<DacLevels> levels;
  for (int i = 0; i < 16; ++i) levels.push_back(pc.Dac(i));
  return levels;
}

// What a person sees and what a save would write.
struct Seen {
  Picture Screen;
  std::vector<DacLevels> Levels;
  GlyphTable Glyphs;
  std::string Title;
  std::string File;
};

Seen Look(HeadlessPc& pc) {
  return {pc.Screen(), Registers(pc), WorkGlyphs, Title(pc), std::string(EditorState.CurrentFontFile.View())};
}

void ExpectSeen(HeadlessPc& pc, const Seen& expected, const std::string& name) {
  Seen now = Look(pc);
  ExpectSamePicture(now.Screen, expected.Screen, name, DacPalette8(pc.Pc()), OutsideFaceAndList());
  EXPECT_EQ(now.Levels, expected.Levels) << name;
  EXPECT_EQ(now.Glyphs, expected.Glyphs) << name;
  EXPECT_EQ(now.Title, expected.Title) << name;
  EXPECT_EQ(now.File, expected.File) << name;
}

FontImage PatternFont(FontMode mode, std::string_view description, int seed) {
  FontImage font;
  for (size_t i = 0; i < description.size() && i < 22; ++i) font.Description[i] = static_cast<uint8_t>(description[i]);
  font.Mode = mode;
  int values = mode == Colour ? 16 : 2;
  for (int i = 0; i < 6400; ++i)
    font.Glyphs[static_cast<size_t>(i)] = static_cast<uint8_t>((i / 64 + (i % 64) * 3 + seed) % values);
  for (int i = 0; i < 48; ++i) font.Palette[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 5 + seed) % 64);
  return font;
}

std::string FontBytes(const FontImage& font) {
  std::string bytes(static_cast<size_t>(FontImageSize(font.Mode)), '\0');
  EncodeFontImage(font, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

GlyphPixels GlyphOfFile(const std::string& bytes, int glyph) {
  FontImage font;
  EXPECT_EQ(DecodeFontImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), font), FontImageCheck::Whole);
  GlyphPixels pixels = {};
  std::copy_n(font.Glyphs.begin() + glyph * 64, 64, pixels.begin());
  return pixels;
}

// Until the grid is first drawn, it shows the editor picture's empty field,
// which no drawing of a glyph makes: a step away and back draws it.
void ShowGridDrawn(HeadlessPc& pc) {
  ClickAt(pc, NextGlyphPoint);
  ClickAt(pc, PreviousGlyphPoint);
}

TEST(Undo, ACellEditUndoneGivesBackThePictureByteForByteAndRedoTheEdit) {
  HeadlessPc pc;
  pc.Start();
  EXPECT_EQ(Title(pc), "Glyfo");
  ShowGridDrawn(pc);
  ClickAt(pc, SwatchPoint(4));
  Picture before = pc.Screen();
  ClickAt(pc, CellPoint(2, 3));
  Picture edited = pc.Screen();
  ASSERT_NE(edited, before);
  EXPECT_EQ(Title(pc), "*Glyfo");
  Press(pc, CtrlZ);
  ExpectSamePicture(pc.Screen(), before, "cell-edit-undone");
  EXPECT_EQ(Title(pc), "Glyfo");
  EXPECT_TRUE(PointerShown(pc));
  Press(pc, CtrlY);
  EXPECT_EQ(pc.Screen(), edited);
  EXPECT_EQ(Title(pc), "*Glyfo");
  // Nothing more to redo, and undo stops at the start.
  Press(pc, CtrlY);
  EXPECT_EQ(pc.Screen(), edited);
  Press(pc, CtrlZ);
  Press(pc, CtrlZ);
  EXPECT_EQ(pc.Screen(), before);
  EXPECT_EQ(UndoSteps(), 0);
  // A new change after an undo drops what could have been redone.
  ClickAt(pc, CellPoint(5, 5));
  Press(pc, CtrlY);
  EXPECT_EQ(RedoSteps(), 0);
  EXPECT_EQ(WorkGlyphs[1 * 64 + 2 * 8 + 3], 0);
  EXPECT_EQ(WorkGlyphs[1 * 64 + 5 * 8 + 5], 4);
}

TEST(Undo, AChangeToAnotherGlyphShowsThatGlyphFirstAsSteppingToItWould) {
  HeadlessPc pc;
  pc.Start();
  ShowGridDrawn(pc);
  ClickAt(pc, SwatchPoint(9));
  Picture start = pc.Screen();
  ClickAt(pc, CellPoint(0, 0));
  ClickAt(pc, NextGlyphPoint);
  ClickAt(pc, NextGlyphPoint);
  ASSERT_EQ(EditorState.CurrentGlyph, 3);
  Press(pc, CtrlZ);
  EXPECT_EQ(EditorState.CurrentGlyph, 1);
  EXPECT_EQ(pc.Screen(), start);
}

TEST(Undo, EveryKindOfChangeIsOneStepAndUndoneAsDrawnByHand) {
  HeadlessPc pc;
  pc.Start();
  ClickAt(pc, SwatchPoint(5));
  ClickAt(pc, CellPoint(1, 1));
  std::vector<Seen> seen = {Look(pc)};
  // A slider drag over many positions is one step.
  PressAt(pc, SliderPoint(RedChannel, 20));
  for (int x = 20; x <= 90; x += 7) {
    PointAt(pc, x, 161);
    pc.Tick();
  }
  pc.Release();
  pc.Tick();
  ASSERT_NE(pc.Dac(5), seen.back().Levels[5]);
  seen.push_back(Look(pc));
  ClickAt(pc, CheckBoxPoint);
  ASSERT_EQ(ActiveFont.Mode, Mono);
  seen.push_back(Look(pc));
  OpenDescriptionField(pc);
  pc.Type("\b\b\b\bmine\r");
  seen.push_back(Look(pc));
  EXPECT_EQ(UndoSteps(), 4);
  Press(pc, CtrlZ);
  ExpectSeen(pc, seen[2], "description-undone");
  Press(pc, CtrlZ);
  ExpectSeen(pc, seen[1], "mode-undone");
  // The drag's colour is not the selected one when it is undone: it is
  // selected again, as the drag had it.
  ClickAt(pc, SwatchPoint(2));
  Press(pc, CtrlZ);
  ExpectSeen(pc, seen[0], "drag-undone");
  EXPECT_EQ(EditorState.SelectedColour, 5);
  for (size_t k = 1; k <= 3; ++k) {
    Press(pc, CtrlY);
    ExpectSeen(pc, seen[k], "redo-" + std::to_string(k));
  }
}

TEST(Undo, TheHistoryHoldsTheLast1024StepsAndDropsTheOldest) {
  HeadlessPc pc;
  pc.Start();
  ClickAt(pc, CheckBoxPoint);  // Mono: every click on a cell changes it
  Press(pc, CtrlZ);            // the switch back to Colour...
  Press(pc, CtrlY);            // ...and to Mono again
  constexpr int Steps = 1100;
  constexpr int Kept = 1024;
  std::vector<GlyphPixels> after;  // the glyph after each step
  GlyphPixels glyph = Shown();
  for (int k = 0; k < Steps; ++k) {
    int cell = k % 64;
    ClickAt(pc, CellPoint(cell / 8, cell % 8));
    glyph[static_cast<size_t>(cell)] ^= 1;
    after.push_back(glyph);
  }
  ASSERT_EQ(Shown(), after.back());
  EXPECT_EQ(UndoSteps(), Kept);
  for (int k = 0; k < Steps; ++k) Press(pc, CtrlZ);
  EXPECT_EQ(UndoSteps(), 0);
  // The first 77 steps (the mode switch among them) went: the oldest state
  // there is to go back to is the one after the 76th edit, in Mono.
  EXPECT_EQ(Shown(), after[Steps - Kept - 1]);
  EXPECT_EQ(ActiveFont.Mode, Mono);
  for (int k = 0; k < Kept; ++k) Press(pc, CtrlY);
  EXPECT_EQ(Shown(), after.back());
}

// Each transform by its key, against the pixels it must make and the picture
// the same glyph drawn by hand shows.
struct TransformCase {
  const char* Name;
  Stroke Key;
  GlyphTransform Transform;
};

class TransformKeys : public ::testing::TestWithParam<TransformCase> {};

TEST_P(TransformKeys, ChangeTheShownGlyphAsOneStepDrawnAsAnEdit) {
  const TransformCase& test = GetParam();
  for (FontMode mode : {Colour, Mono}) {
    HeadlessPc pc;
    pc.Start();
    if (mode == Mono) ClickAt(pc, CheckBoxPoint);
    GlyphPixels drawn = LShape();
    if (mode == Mono)
      for (uint8_t& value : drawn) value = value != 0 ? 1 : 0;
    DrawByHand(pc, drawn);
    ClickAt(pc, SwatchPoint(3));
    Picture before = pc.Screen();
    GlyphPixels expected = TransformedPixels(drawn, test.Transform, mode, 3);
    ASSERT_NE(expected, drawn);
    Press(pc, test.Key);
    EXPECT_EQ(Shown(), expected) << (mode == Mono ? "Mono" : "Colour");
    // The picture an edit to those pixels draws: the grid and the preview.
    Picture byHand = before;
    GlyphTable glyphs = WorkGlyphs;
    PaintGlyph(byHand, glyphs, EditorState.CurrentGlyph, mode);
    ExpectSamePicture(pc.Screen(), byHand, std::string(test.Name) + (mode == Mono ? "-mono" : "-colour"));
    Press(pc, CtrlZ);
    EXPECT_EQ(pc.Screen(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(EditCommands, TransformKeys,
                         ::testing::Values(TransformCase{"ShiftUp", AltUp, GlyphTransform::ShiftUp},
                                           TransformCase{"ShiftDown", AltDown, GlyphTransform::ShiftDown},
                                           TransformCase{"ShiftLeft", AltLeft, GlyphTransform::ShiftLeft},
                                           TransformCase{"ShiftRight", AltRight, GlyphTransform::ShiftRight},
                                           TransformCase{"FlipHorizontal", CtrlF, GlyphTransform::FlipHorizontal},
                                           TransformCase{"FlipVertical", CtrlG, GlyphTransform::FlipVertical},
                                           TransformCase{"Rotate", CtrlR, GlyphTransform::Rotate},
                                           TransformCase{"RotateByAltR", AltR, GlyphTransform::Rotate},
                                           TransformCase{"Invert", CtrlN, GlyphTransform::Invert},
                                           TransformCase{"InvertByAltI", AltI, GlyphTransform::Invert},
                                           TransformCase{"Clear", CtrlE, GlyphTransform::Clear},
                                           TransformCase{"ClearByCtrlDelete", CtrlDelete, GlyphTransform::Clear}),
                         [](const ::testing::TestParamInfo<TransformCase>& param) {
                           return std::string(param.param.Name);
                         });

GlyphPixels FromRows(const char* const rows[8]) {
  GlyphPixels pixels = {};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      char cell = rows[r][c];
      pixels[static_cast<size_t>(r * 8 + c)] = static_cast<uint8_t>(cell == '.' ? 0 : cell - '0');
    }
  return pixels;
}

TEST(GlyphTransforms, MoveEveryPixelWhereItBelongs) {
  const char* const start[8] = {"1......2", "........", "........", "........",
                                "........", "........", "........", "3......4"};
  const char* const rotated[8] = {"3......1", "........", "........", "........",
                                  "........", "........", "........", "4......2"};
  const char* const shiftedUp[8] = {"........", "........", "........", "........",
                                    "........", "........", "3......4", "1......2"};
  const char* const shiftedRight[8] = {"21......", "........", "........", "........",
                                       "........", "........", "........", "43......"};
  const char* const flipped[8] = {"2......1", "........", "........", "........",
                                  "........", "........", "........", "4......3"};
  GlyphPixels pixels = FromRows(start);
  EXPECT_EQ(TransformedPixels(pixels, GlyphTransform::Rotate, Colour, 0), FromRows(rotated));
  EXPECT_EQ(TransformedPixels(pixels, GlyphTransform::ShiftUp, Colour, 0), FromRows(shiftedUp));
  EXPECT_EQ(TransformedPixels(pixels, GlyphTransform::ShiftRight, Colour, 0), FromRows(shiftedRight));
  EXPECT_EQ(TransformedPixels(pixels, GlyphTransform::FlipHorizontal, Colour, 0), FromRows(flipped));
  GlyphPixels l = LShape(), turned = l;
  for (int k = 0; k < 4; ++k) turned = TransformedPixels(turned, GlyphTransform::Rotate, Colour, 0);
  EXPECT_EQ(turned, l);
  for (GlyphTransform back : {GlyphTransform::ShiftDown, GlyphTransform::ShiftLeft}) {
    GlyphPixels moved = l;
    for (int k = 0; k < 8; ++k) moved = TransformedPixels(moved, back, Colour, 0);
    EXPECT_EQ(moved, l);  // eight shifts wrap all the way round
  }
}

TEST(GlyphTransforms, InvertSwapsInkForMonoAndColourZeroWithTheSelectedForColour) {
  GlyphPixels pixels = {};
  pixels[0] = 1, pixels[1] = 5, pixels[2] = 7, pixels[3] = 0;
  GlyphPixels mono = TransformedPixels(pixels, GlyphTransform::Invert, Mono, 7);
  EXPECT_EQ(mono[0], 0);  // only 1 is Mono ink
  EXPECT_EQ(mono[1], 1);
  EXPECT_EQ(mono[2], 1);
  EXPECT_EQ(mono[3], 1);
  GlyphPixels colour = TransformedPixels(pixels, GlyphTransform::Invert, Colour, 7);
  EXPECT_EQ(colour[0], 1);
  EXPECT_EQ(colour[1], 5);
  EXPECT_EQ(colour[2], 0);
  EXPECT_EQ(colour[3], 7);
  EXPECT_EQ(colour[63], 7);
  EXPECT_EQ(TransformedPixels(colour, GlyphTransform::Invert, Colour, 7), pixels);
}

TEST(CopyAndPaste, APastedGlyphEqualsTheCopiedOneOnScreenInTheFileAndOnTheClipboard) {
  HeadlessPc pc;
  pc.Start();
  OpenNameField(pc);
  pc.Type("paste\r");
  DrawByHand(pc, LShape());
  Picture copiedGrid = pc.Screen();
  Press(pc, CtrlC);
  EXPECT_EQ(DesktopClipboard(pc), "01000000\n01000000\n01000000\n01000000\n01220000\n00000000\n00000030\n00000000\n");
  for (int k = 0; k < 5; ++k) ClickAt(pc, NextGlyphPoint);
  ASSERT_EQ(EditorState.CurrentGlyph, 6);
  Press(pc, CtrlV);
  EXPECT_EQ(Shown(), LShape());
  // The grid and the preview show it as they showed the copied glyph.
  Picture now = pc.Screen();
  for (int y = 23; y <= 110; ++y)
    for (int x = 14; x <= 100; ++x)
      ASSERT_EQ(now[static_cast<size_t>(y * 320 + x)], copiedGrid[static_cast<size_t>(y * 320 + x)]);
  for (int y = 64; y < 72; ++y)
    for (int x = 107; x < 115; ++x)
      ASSERT_EQ(now[static_cast<size_t>(y * 320 + x)], copiedGrid[static_cast<size_t>(y * 320 + x)]);
  EXPECT_EQ(Title(pc), "*PASTE.GLY (" + fs::canonical(pc.Directory()).string() + ") - Glyfo");
  Press(pc, CtrlS);
  EXPECT_EQ(Title(pc), "PASTE.GLY (" + fs::canonical(pc.Directory()).string() + ") - Glyfo");
  std::string file = ReadHostFile(pc.PathOf("PASTE.GLY"));
  EXPECT_EQ(GlyphOfFile(file, 6), LShape());
  EXPECT_EQ(GlyphOfFile(file, 1), LShape());
  // Undo back to the saved state is saved again; the paste is one step.
  Press(pc, CtrlZ);
  EXPECT_EQ(Shown(), GlyphPixels{});
  EXPECT_EQ(Title(pc).front(), '*');
  Press(pc, CtrlY);
  EXPECT_EQ(Title(pc).front(), 'P');
}

TEST(CopyAndPaste, CutEmptiesTheGlyphAndPasteCrossesALoadAndTheModes) {
  HeadlessPc pc;
  WriteHostFile(pc.PathOf("MONO.GLY"), FontBytes(PatternFont(Mono, "mono", 1)));
  pc.Start();
  DrawByHand(pc, LShape());
  Press(pc, CtrlX);
  EXPECT_EQ(Shown(), GlyphPixels{});
  SelectNamed(pc, "MONO.GLY");
  ASSERT_EQ(ActiveFont.Mode, Mono);
  DesktopClipboard(pc) = "some other text";  // not a glyph: the editor's own copy is pasted
  Press(pc, CtrlV);
  GlyphPixels ink = LShape();
  for (uint8_t& value : ink) value = value != 0 ? 1 : 0;  // Colour into Mono: ink where not 0
  EXPECT_EQ(Shown(), ink);
  // A Mono copy into a Colour font: colour 1 for ink, also for values Mono
  // shows as no ink.
  WorkGlyphs[0] = 5;
  Press(pc, CtrlC);
  EXPECT_EQ(DesktopClipboard(pc).substr(0, 9), ".#......\n");
  ClickAt(pc, CheckBoxPoint);
  ASSERT_EQ(ActiveFont.Mode, Colour);
  ClickAt(pc, NextGlyphPoint);
  Press(pc, CtrlV);
  EXPECT_EQ(Shown(), ink);
}

// A desktop whose clipboard owner answers only after the program has stopped
// waiting (here it never waits): the editor goes on meanwhile, and the paste
// lands, as one step, on the glyph of the font shown at its key press, or is
// dropped if another glyph, or another font on the same glyph number, is
// shown by then.
TEST(CopyAndPaste, APasteAnsweredLateLandsOnTheGlyphOfItsKeyPressOrIsDropped) {
  const std::string art = "#......#\n.#....#.\n..#..#..\n...##...\n...##...\n..#..#..\n.#....#.\n#......#\n";
  GlyphPixels cross = {};
  for (int i = 0; i < 8; ++i) cross[static_cast<size_t>(i * 8 + i)] = cross[static_cast<size_t>(i * 8 + 7 - i)] = 1;
  struct Case {
    const char* Name;
    void (*Meanwhile)(HeadlessPc& pc);
    bool SameGlyphNumber;
    bool Lands;
  };
  const Case cases[] = {
      {"nothing changed", [](HeadlessPc&) {}, true, true},
      {"another glyph shown", [](HeadlessPc& pc) { ClickAt(pc, NextGlyphPoint); }, false, false},
      {"another font loaded", [](HeadlessPc& pc) { SelectNamed(pc, "OTHER.GLY"); }, true, false},
      {"the load undone", [](HeadlessPc& pc) { Press(pc, CtrlZ); }, true, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    HeadlessPc pc;
    WriteHostFile(pc.PathOf("FIRST.GLY"), FontBytes(PatternFont(Mono, "first", 1)));
    WriteHostFile(pc.PathOf("OTHER.GLY"), FontBytes(PatternFont(Mono, "other", 2)));
    pc.Start();
    SelectNamed(pc, "OTHER.GLY");  // so that undoing the next load shows a font on the same glyph number
    SelectNamed(pc, "FIRST.GLY");
    {
      std::lock_guard<std::mutex> hold(pc.Pc().Lock);
      pc.Pc().Desktop.HostServesClipboard = true;
      pc.Pc().Desktop.AnswerWaitMilliseconds = 0;
    }
    uint8_t pressedOn = EditorState.CurrentGlyph;
    GlyphPixels before = Shown();
    ASSERT_NE(before, cross);
    Press(pc, CtrlV);
    EXPECT_TRUE(host::ClipboardReadWanted(pc.Pc()));
    pc.Tick(3);  // ticks come and go while the owner is silent
    EXPECT_EQ(Shown(), before);
    test.Meanwhile(pc);
    ASSERT_EQ(EditorState.CurrentGlyph == pressedOn, test.SameGlyphNumber);
    GlyphPixels meanwhile = Shown();
    int steps = UndoSteps();
    host::AnswerClipboardRead(pc.Pc(), art);
    pc.Tick();
    EXPECT_FALSE(host::ClipboardReadWanted(pc.Pc()));
    if (!test.Lands) {
      EXPECT_EQ(Shown(), meanwhile);
      EXPECT_EQ(UndoSteps(), steps);
      continue;
    }
    EXPECT_EQ(Shown(), cross);
    EXPECT_EQ(UndoSteps(), steps + 1);
    Press(pc, CtrlZ);
    EXPECT_EQ(Shown(), before);
    Press(pc, CtrlY);
    EXPECT_EQ(Shown(), cross);
  }
}

TEST(CopyAndPaste, TextArtOnTheClipboardIsPastedInEitherForm) {
  HeadlessPc pc;
  pc.Start();
  DesktopClipboard(pc) =
      "\r\n#......#  \r\n.#....#.\r\n..#..#..\r\n...##...\r\n...##...\r\n..#..#..\r\n.#....#.\r\n#......#\r\n\r\n";
  Press(pc, CtrlV);
  GlyphPixels cross = {};
  for (int i = 0; i < 8; ++i) cross[static_cast<size_t>(i * 8 + i)] = cross[static_cast<size_t>(i * 8 + 7 - i)] = 1;
  EXPECT_EQ(Shown(), cross);                    // Mono art into a Colour font: colour 1
  DesktopClipboard(pc) = "0123456789abcdef\n";  // not eight by eight
  ClickAt(pc, NextGlyphPoint);
  Press(pc, CtrlV);
  EXPECT_EQ(Shown(), GlyphPixels{});  // nothing copied in the editor either
  EXPECT_FALSE(ReadGlyphArt("........\n........\n........\n........\n........\n........\n........\n"));
  EXPECT_FALSE(ReadGlyphArt("........\n\n........\n........\n........\n........\n........\n........\n........\n"));
  EXPECT_FALSE(ReadGlyphArt("....x...\n........\n........\n........\n........\n........\n........\n........\n"));
  std::optional<CopiedGlyph> colour = ReadGlyphArt(GlyphArt({LShape(), Colour}).View());
  ASSERT_TRUE(colour);
  EXPECT_EQ(colour->Mode, Colour);
  EXPECT_EQ(colour->Pixels, LShape());
}

TEST(Undo, ALoadAndANewFontAreEachOneStepThatBringsBackTheFontAndItsFile) {
  HeadlessPc pc;
  FontImage ember = PatternFont(Colour, "ember", 3), light = PatternFont(Mono, "light", 5);
  WriteHostFile(pc.PathOf("EMBER.GLY"), FontBytes(ember));
  WriteHostFile(pc.PathOf("LIGHT.GLY"), FontBytes(light));
  pc.Start();
  ClickAt(pc, SwatchPoint(6));
  ClickAt(pc, CellPoint(3, 3));
  std::vector<Seen> seen = {Look(pc)};
  SelectNamed(pc, "EMBER.GLY");
  ASSERT_EQ(ActiveFont.Mode, Colour);
  std::string dir = fs::canonical(pc.Directory()).string();
  EXPECT_EQ(Title(pc), "EMBER.GLY (" + dir + ") - Glyfo");
  seen.push_back(Look(pc));
  ClickAt(pc, CellPoint(0, 0));
  seen.push_back(Look(pc));
  SelectNamed(pc, "LIGHT.GLY");
  ASSERT_EQ(ActiveFont.Mode, Mono);
  seen.push_back(Look(pc));
  OpenNameField(pc);
  pc.Type("new\r");
  EXPECT_EQ(Title(pc), "NEW.GLY (" + dir + ") - Glyfo");
  std::string newFile = ReadHostFile(pc.PathOf("NEW.GLY"));

  for (int k = 3; k >= 0; --k) {
    Press(pc, CtrlZ);
    ExpectSeen(pc, seen[static_cast<size_t>(k)], "undone-to-" + std::to_string(k));
  }
  Press(pc, CtrlZ);  // the first cell edit
  EXPECT_EQ(Title(pc), "Glyfo");
  for (size_t k = 0; k <= 2; ++k) {
    Press(pc, CtrlY);
    ExpectSeen(pc, seen[k], "redone-to-" + std::to_string(k));
  }
  // Back to EMBER.GLY with one edit: a save goes there, the others stay.
  EXPECT_EQ(Title(pc), "*EMBER.GLY (" + dir + ") - Glyfo");
  Press(pc, CtrlS);
  EXPECT_EQ(Title(pc), "EMBER.GLY (" + dir + ") - Glyfo");
  EXPECT_EQ(GlyphOfFile(ReadHostFile(pc.PathOf("EMBER.GLY")), 0)[0], 6);
  EXPECT_EQ(ReadHostFile(pc.PathOf("LIGHT.GLY")), FontBytes(light));
  // Undo never touches a file: the new font's stays as it was made.
  EXPECT_TRUE(fs::exists(pc.PathOf("NEW.GLY")));
  EXPECT_EQ(ReadHostFile(pc.PathOf("NEW.GLY")), newFile);
}

// The start-up font's description is shorter than the field: undoing a load
// back to it must still draw every cell of the field.
TEST(Undo, UndoingALoadDrawsTheWholeDescriptionField) {
  HeadlessPc pc;
  WriteHostFile(pc.PathOf("FULL.GLY"), FontBytes(PatternFont(Mono, "twenty-two characters!", 1)));
  pc.Start();
  ShowGridDrawn(pc);
  Seen started = Look(pc);
  SelectNamed(pc, "FULL.GLY");
  Press(pc, CtrlZ);
  ExpectSeen(pc, started, "undone-load");
}

TEST(CommandKeys, KeysTypedAroundACommandReachTheNextFieldInTheirOrder) {
  HeadlessPc pc;
  pc.Start();
  ClickAt(pc, SwatchPoint(4));
  ClickAt(pc, CellPoint(0, 0));
  pc.Type("ab");
  pc.Key(CtrlZ.Char, CtrlZ.Scan);
  pc.Key(0, 72);  // the up arrow, which a field types as H
  pc.Key(CtrlF.Char, CtrlF.Scan);
  pc.Type("c");
  pc.Tick(2);
  EXPECT_EQ(WorkGlyphs[64], 0);  // the undo was done at once
  EXPECT_EQ(UndoSteps(), 0);     // and the flip of the empty glyph changed nothing
  OpenNameField(pc);
  pc.Type("\r");
  EXPECT_TRUE(fs::exists(pc.PathOf("ABHC.GLY")));
}

// Fifteen arrows fill the buffer that a field would read; a command key
// typed after them must still be taken, and the newest keys still typed ahead.
TEST(CommandKeys, ACommandTypedAfterFifteenWaitingKeysIsTakenAndTheNewestKeysWaitForTheField) {
  HeadlessPc pc;
  pc.Start();
  OpenNameField(pc);
  pc.Type("keys\r");
  ClickAt(pc, SwatchPoint(4));
  ClickAt(pc, CellPoint(0, 0));
  for (int down = 0; down < 15; ++down) Press(pc, {0, 80});
  Press(pc, CtrlS);
  EXPECT_EQ(Title(pc).substr(0, 1), "K");  // no * before the name: saved
  EXPECT_EQ(GlyphOfFile(ReadHostFile(pc.PathOf("KEYS.GLY")), 1)[0], 4);
  for (char letter : std::string_view("abcdefghij")) {
    pc.Type(std::string(1, letter));
    pc.Tick();
  }
  Press(pc, CtrlZ);
  EXPECT_EQ(WorkGlyphs[64], 0);
  OpenNameField(pc);
  pc.Type("\r");
  EXPECT_TRUE(fs::exists(pc.PathOf("DEFGHIJ.GLY")));
}

TEST(CommandKeys, DoNothingWhileATextFieldIsOpen) {
  HeadlessPc pc;
  pc.Start();
  ClickAt(pc, SwatchPoint(4));
  DrawByHand(pc, LShape());
  Press(pc, CtrlC);
  int steps = UndoSteps();
  GlyphTable glyphs = WorkGlyphs;
  DesktopClipboard(pc) = "something else";
  OpenDescriptionField(pc);
  for (Stroke key : {CtrlZ, CtrlY, CtrlC, CtrlX, CtrlV, CtrlS, CtrlF, CtrlG, CtrlR, CtrlN, CtrlE, CtrlDelete, AltUp,
                     AltDown, AltLeft, AltRight, AltR, AltI})
    pc.Key(key.Char, key.Scan);
  pc.Type("\r");
  EXPECT_EQ(WorkGlyphs, glyphs);
  EXPECT_EQ(DesktopClipboard(pc), "something else");
  EXPECT_EQ(UndoSteps(), steps + 1);  // the description, filled to 22 characters
  EXPECT_EQ(ActiveFont.Description.View(), "Created by Glyfo V5.0 ");
}

TEST(WindowTitle, NamesTheFileInItsDirectoryAndLeavesOutADirectoryTooLongForIt) {
  LibraryPc library;
  struct Case {
    std::string File, Title;
  };
  std::string deep = "/" + std::string(230, 'd');
  const Case cases[] = {
      {"                                ", "Glyfo"},  // nothing loaded or created yet
      {"/home/ann/fonts/EMBER.GLY", "EMBER.GLY (/home/ann/fonts) - Glyfo"},
      {"/EMBER.GLY", "EMBER.GLY (/) - Glyfo"},
      {"EMBER.GLY", "EMBER.GLY - Glyfo"},  // a directory too deep to be named
      {deep + "/EMBER.GLY", "EMBER.GLY (" + deep + ") - Glyfo"},
      {deep + "dddddddddd/EMBER.GLY", "EMBER.GLY - Glyfo"},  // a path that fits, but not in the title
      // The host's path in its own characters, told in the code page: 81h is
      // ü; what the code page lacks is "?".
      {"/home/ann/B\xC3\xBC"
       "cher/EMBER.GLY",
       "EMBER.GLY (/home/ann/B\x81"
       "cher) - Glyfo"},
      {"/home/ann/\xE5\xAD\x97/EMBER.GLY", "EMBER.GLY (/home/ann/?) - Glyfo"},
  };
  for (const Case& test : cases) {
    StoreText(EditorState.CurrentFontFile, test.File);
    EXPECT_EQ(WindowTitleText().View(), test.Title) << test.File;
  }
}

}  // namespace
