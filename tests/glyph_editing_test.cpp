// The four glyph actions, driven as a person would: the arrow buttons, the
// grid cells and the mode check box.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor_state.h"
#include "editor_test_support.h"
#include "font/active_font.h"

namespace {

// Glyph g holds the value g % 15 + 1 at pixel g % 64, so every glyph differs.
void MarkEveryGlyph() {
  WorkGlyphs.fill(0);
  for (int g = 0; g < 100; ++g) WorkGlyphs[g * 64 + g % 64] = static_cast<uint8_t>(g % 15 + 1);
  ActiveFont.Glyphs = WorkGlyphs;
}

// The number, the character, the preview and the grid of glyph g over before.
Picture GlyphShown(Picture before, int g, const std::string& number, char character) {
  PaintText(before, number, 15, 15, 64, 55);
  PaintText(before, std::string(1, character), 5, 15, 64, 55);
  PaintGlyph(before, WorkGlyphs, g, ActiveFont.Mode);
  return before;
}

TEST(GlyphStepping, WrapsBothWays) {
  struct Step {
    Point Button;
    int Glyph;
    std::string Number;
    char Character;  // ' ' where the built-in font's glyph is empty
  };
  const Step steps[] = {
      {PreviousGlyphPoint, 0, "0  ", '!'},  {PreviousGlyphPoint, 99, "99 ", ' '},  // code 132
      {PreviousGlyphPoint, 98, "98 ", ' '}, {NextGlyphPoint, 99, "99 ", ' '},     {NextGlyphPoint, 0, "0  ", '!'},
      {NextGlyphPoint, 1, "1  ", '"'},      {NextGlyphPoint, 2, "2  ", '#'},
  };
  host::HeadlessPc pc;
  pc.Start();
  MarkEveryGlyph();
  for (const Step& step : steps) {
    Picture expected = GlyphShown(pc.Screen(), step.Glyph, step.Number, step.Character);
    ClickAt(pc, step.Button);
    EXPECT_EQ(EditorState.CurrentGlyph, step.Glyph);
    ExpectSamePicture(pc.Screen(), expected, "step-to-" + std::to_string(step.Glyph));
    EXPECT_TRUE(PointerShown(pc));
    EXPECT_EQ(ActiveFont.Glyphs, WorkGlyphs);
  }
}

TEST(GlyphStepping, NoDigitOfALongerNumberStaysAndTheLastCodesAreBlank) {
  host::HeadlessPc pc;
  pc.Start();
  for (int i = 0; i < 9; ++i) ClickAt(pc, NextGlyphPoint);  // 10
  ClickAt(pc, PreviousGlyphPoint);
  ClickAt(pc, PreviousGlyphPoint);
  ClickAt(pc, PreviousGlyphPoint);
  Picture expected = pc.Screen();
  PaintText(expected, "7  ", 15, 15, 64, 55);
  PaintText(expected, "(", 5, 15, 64, 55);
  ExpectSamePicture(pc.Screen(), expected, "glyph-7-after-10");
  // Codes 126 to 132 have no ink in the interface font.
  for (int g = 99; g >= 93; --g) {
    ASSERT_TRUE(ClickUntil(
        pc, PreviousGlyphPoint, [&] { return EditorState.CurrentGlyph == g; }, 100, "glyph shown"));
    for (int y = 15; y < 23; ++y)
      for (int x = 5; x < 13; ++x) ASSERT_EQ(pc.Pixel(x, y), 55) << "glyph " << g;
  }
}

TEST(CellEdit, MonoTogglesOneAgainstAnythingElse) {
  host::HeadlessPc pc;
  pc.Start();
  ClickAt(pc, CheckBoxPoint);
  ASSERT_EQ(ActiveFont.Mode, Mono);
  WorkGlyphs[1 * 64 + 3 * 8 + 4] = 5;  // left from a Colour font
  ActiveFont.Glyphs = WorkGlyphs;
  struct Press {
    int Row, Column;
    uint8_t Value;
  };
  const Press presses[] = {
      {0, 0, 1}, {0, 0, 0},  // twice restores
      {7, 7, 1}, {3, 4, 1},  // 5 shows as background and becomes ink
      {3, 4, 0},
  };
  for (const Press& press : presses) {
    GlyphTable wanted = WorkGlyphs;
    wanted[64 + press.Row * 8 + press.Column] = press.Value;
    Picture expected = pc.Screen();
    PaintGlyph(expected, wanted, 1, Mono);
    ClickAt(pc, CellPoint(press.Row, press.Column));
    EXPECT_EQ(WorkGlyphs, wanted) << press.Row << ", " << press.Column;
    EXPECT_EQ(ActiveFont.Glyphs, WorkGlyphs);
    ExpectSamePicture(
        pc.Screen(), expected,
        "mono-cell-" + std::to_string(press.Row) + std::to_string(press.Column) + std::to_string(press.Value));
  }
}

TEST(CellEdit, ColourPaintsTheSelectedColourIntoTheCurrentGlyphOnly) {
  host::HeadlessPc pc;
  pc.Start();
  ClickAt(pc, SwatchPoint(5));
  ASSERT_EQ(EditorState.SelectedColour, 5);
  ASSERT_TRUE(ClickUntil(
      pc, NextGlyphPoint, [] { return EditorState.CurrentGlyph == 40; }, 100, "glyph 40"));
  GlyphTable wanted{};
  wanted[40 * 64 + 2 * 8 + 3] = 5;
  Picture expected = pc.Screen();
  PaintGlyph(expected, wanted, 40, Colour);  // the preview is code 73, "I"
  ClickAt(pc, CellPoint(2, 3));
  EXPECT_EQ(WorkGlyphs, wanted);
  EXPECT_EQ(ActiveFont.Glyphs, WorkGlyphs);
  ExpectSamePicture(pc.Screen(), expected, "colour-cell-40");
  ClickAt(pc, CellPoint(2, 3));
  EXPECT_EQ(WorkGlyphs, wanted) << "a second press paints the same colour";
  ExpectSamePicture(pc.Screen(), expected, "colour-cell-40-again");
}

// The row and column of a release point off the grid would name another cell,
// or a pixel of another glyph; such a press is dropped.
TEST(CellEdit, APressReleasedOffTheGridChangesNothing) {
  const Point releases[] = {{101, 50}, {102, 50}, {13, 50}, {5, 50}, {50, 110}, {50, 22}, {0, 0}, {130, 30}};
  for (const Point& release : releases) {
    host::HeadlessPc pc;
    pc.Start();
    Picture before = pc.Screen();
    PressAt(pc, CellPoint(2, 3));
    PointAt(pc, release.X, release.Y);
    pc.Release();
    pc.Tick(2);
    EXPECT_EQ(WorkGlyphs, GlyphTable{}) << "released at " << release.X << ", " << release.Y;
    ExpectSamePicture(pc.Screen(), before, "off-grid-" + std::to_string(release.X) + "-" + std::to_string(release.Y));
    EXPECT_TRUE(PointerShown(pc));
  }
}

TEST(CellEdit, TheCellIsTheOneUnderTheRelease) {
  host::HeadlessPc pc;
  pc.Start();
  ClickAt(pc, SwatchPoint(9));
  PressAt(pc, CellPoint(0, 0));
  constexpr HitRegion grid = HitRegions[GlyphGrid];
  PointAt(pc, grid.XTo, grid.YTo);  // the last pixel of the region: cell (7, 7)
  pc.Release();
  pc.Tick();
  GlyphTable wanted{};
  wanted[64 + 63] = 9;
  EXPECT_EQ(WorkGlyphs, wanted);
}

TEST(ModeSwitch, ColourMonoColourConvertsNoPixelAndBringsTheCheckMarkBack) {
  host::HeadlessPc pc;
  pc.Start();
  const int colours[] = {1, 7, 12};
  for (int k = 0; k < 3; ++k) {
    ClickAt(pc, SwatchPoint(colours[k]));
    ClickAt(pc, CellPoint(k, 2 * k));
  }
  GlyphTable painted = WorkGlyphs;
  Picture colourScreen = pc.Screen();

  ClickAt(pc, CheckBoxPoint);
  EXPECT_EQ(ActiveFont.Mode, Mono);
  EXPECT_EQ(WorkGlyphs, painted);
  Picture mono = colourScreen;
  FillPicture(mono, 17, 118, 21, 122, 16);
  PaintGlyph(mono, painted, 1, Mono);
  ExpectSamePicture(pc.Screen(), mono, "switched-to-mono");

  ClickAt(pc, CheckBoxPoint);
  EXPECT_EQ(ActiveFont.Mode, Colour);
  EXPECT_EQ(WorkGlyphs, painted);
  EXPECT_EQ(ActiveFont.Glyphs, WorkGlyphs);
  ExpectSamePicture(pc.Screen(), colourScreen, "switched-back-to-colour");
  EXPECT_TRUE(PointerShown(pc));
}

TEST(ModeSwitch, RedrawsGlyphZeroWhenItIsCurrent) {
  host::HeadlessPc pc;
  pc.Start();
  ClickAt(pc, PreviousGlyphPoint);
  ClickAt(pc, SwatchPoint(1));
  ClickAt(pc, CellPoint(4, 4));  // value 1: ink under Mono
  Picture expected = pc.Screen();
  FillPicture(expected, 17, 118, 21, 122, 16);
  PaintGlyph(expected, WorkGlyphs, 0, Mono);
  ClickAt(pc, CheckBoxPoint);
  ExpectSamePicture(pc.Screen(), expected, "mono-glyph-0");
}

// A mode byte other than 0 and 1 can come only from a file.
TEST(ModeSwitch, AnOddModeByteDrawsTheGridAsMonoThePreviewAsColourAndPaints) {
  host::HeadlessPc pc;
  pc.Start();
  ClickAt(pc, SwatchPoint(5));
  ActiveFont.Mode = 7;
  GlyphTable wanted{};
  wanted[64 + 9] = 5;
  Picture expected = pc.Screen();
  PaintGlyph(expected, wanted, 1, 7);
  ClickAt(pc, CellPoint(1, 1));
  EXPECT_EQ(WorkGlyphs, wanted) << "paints SelectedColour, not a toggle";
  ExpectSamePicture(pc.Screen(), expected, "odd-mode-cell");
  EXPECT_EQ(pc.Pixel(GridCellX(1), GridCellY(1)), 16) << "a 5 is background in the grid";
  EXPECT_EQ(pc.Pixel(108, 65), 5) << "and colour 5 in the preview";

  ClickAt(pc, CheckBoxPoint);
  EXPECT_EQ(ActiveFont.Mode, Colour);
  for (int i = 0; i < 25; ++i)
    EXPECT_EQ(pc.Pixel(17 + i % 5, 118 + i / 5), EditorState.SavedCheckMark[i]) << "check mark pixel " << i;
}

}  // namespace
