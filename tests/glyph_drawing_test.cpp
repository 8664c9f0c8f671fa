// The drawing procedures that other parts of the editor call: the glyph grid,
// the preview, the glyph number and the colour panel, each called on its own.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor_state.h"
#include "editor/glyph_editing.h"
#include "editor/palette_editor.h"
#include "editor_test_support.h"
#include "font/active_font.h"
#include "input/mouse.h"
#include "screen/palette.h"
#include "screen_images/small_images.h"

namespace {

constexpr uint8_t Untouched = 200;

class GlyphDrawing : public testing::Test {
 protected:
  GlyphDrawing() {
    library.Fill(Untouched);  // the fixture has reset every program variable
    MouseReset();
    MouseShow();
  }
  int ShowCount() { return library.Pc.Mouse.ShowCount; }

  LibraryPc library;
};

// Every glyph but 40 holds 9, so a cell drawn from the wrong glyph shows.
void FillGlyph40(uint8_t (*value)(int row, int column)) {
  WorkGlyphs.fill(9);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) WorkGlyphs[40 * 64 + r * 8 + c] = value(r, c);
  ActiveFont.Glyphs = WorkGlyphs;
}

uint8_t Mixed(int r, int c) { return static_cast<uint8_t>((r * 8 + c) % 16); }

TEST_F(GlyphDrawing, GridCellsTakeTheirColourFromTheMode) {
  struct Case {
    uint8_t Mode;
    uint8_t (*CellColour)(uint8_t value);
  };
  const Case cases[] = {
      {Colour, [](uint8_t v) { return v; }},
      {Mono, [](uint8_t v) -> uint8_t { return v == 1 ? 64 : 16; }},
      {7, [](uint8_t v) -> uint8_t { return v == 1 ? 64 : 16; }},  // any mode but 1 draws as Mono
  };
  FillGlyph40(Mixed);
  for (const Case& c : cases) {
    ActiveFont.Mode = c.Mode;
    library.Fill(Untouched);
    int shown = ShowCount();
    DrawGlyphGrid(40);
    EXPECT_EQ(ShowCount(), shown) << "the pointer is shown again as it was";
    Picture expected(ScreenPixels, Untouched);
    for (int r = 0; r < 8; ++r)
      for (int col = 0; col < 8; ++col) PaintGridCell(expected, r, col, c.CellColour(Mixed(r, col)));
    ExpectSamePicture(library.Screen(), expected, "grid-mode-" + std::to_string(c.Mode));
  }
}

TEST_F(GlyphDrawing, GridDrawnWithThePointerHiddenLeavesItHidden) {
  MouseHide();
  DrawGlyphGrid(0);
  EXPECT_FALSE(host::MousePointerShown(library.Pc.Mouse));
  MouseShow();
  EXPECT_TRUE(host::MousePointerShown(library.Pc.Mouse));
}

TEST_F(GlyphDrawing, PreviewShowsTheCurrentGlyphInTheEditedFont) {
  struct Case {
    uint8_t Mode;
    uint8_t (*PixelColour)(uint8_t value);
  };
  const Case cases[] = {
      {Colour, [](uint8_t v) -> uint8_t { return v == 0 ? 16 : v; }},
      {Mono, [](uint8_t v) -> uint8_t { return v == 1 ? 64 : 16; }},
      {7, [](uint8_t v) -> uint8_t { return v == 0 ? 16 : v; }},  // any mode but 0 draws as Colour
  };
  FillGlyph40(Mixed);
  EditorState.CurrentGlyph = 40;
  for (const Case& c : cases) {
    ActiveFont.Mode = c.Mode;
    library.Fill(Untouched);
    ShowPreviewChar();
    Picture expected(ScreenPixels, Untouched);
    for (int r = 0; r < 8; ++r)
      for (int col = 0; col < 8; ++col) expected[(64 + r) * 320 + 107 + col] = c.PixelColour(Mixed(r, col));
    ExpectSamePicture(library.Screen(), expected, "preview-mode-" + std::to_string(c.Mode));
  }
}

TEST_F(GlyphDrawing, GlyphNumberIsThreeCharactersAndCoversTheOneBefore) {
  struct Case {
    uint8_t Glyph;
    std::string Number;
    char Character;  // ' ' where the built-in font has an empty glyph
  };
  const Case cases[] = {
      {42, "42 ", 'K'}, {7, "7  ", '('},  {0, "0  ", '!'}, {92, "92 ", '}'},
      {93, "93 ", ' '}, {99, "99 ", ' '}, {1, "1  ", '"'},
  };
  SelectMemoryFont(BuiltInFont);
  EditorState.CurrentGlyph = 5;
  StoreText(EditorState.TextScratch, "a longer text left from before");
  ShowGlyphNumber();  // something to cover
  Picture expected = library.Screen();
  for (const Case& c : cases) {
    EditorState.CurrentGlyph = c.Glyph;
    ShowGlyphNumber();
    PaintText(expected, c.Number, 15, 15, 64, 55);
    PaintText(expected, std::string(1, c.Character), 5, 15, 64, 55);
    ExpectSamePicture(library.Screen(), expected, "glyph-number-" + std::to_string(c.Glyph));
    EXPECT_EQ(EditorState.TextScratch.View(), c.Number);
  }
}

// Colour 5 as (63, 31, 7): knobs at 15 + offset, offset = v * 80 / 63 rounded.
TEST_F(GlyphDrawing, ColourPanelShowsTheSelectedRegister) {
  SetDacColour(5, 63, 31, 7);
  EditorState.SelectedColour = 5;
  for (uint8_t& x : EditorState.KnobX) x = 15;
  ActiveFont.Mode = Colour;
  WorkGlyphs.fill(3);
  ActiveFont.Glyphs = WorkGlyphs;
  RefreshColourPanel();

  Picture expected(ScreenPixels, Untouched);
  FillPicture(expected, 107, 130, 116, 139, 5);
  const int knobX[3] = {95, 54, 24};
  const char* values[3] = {"63", "31", "7 "};
  for (int channel = 0; channel < 3; ++channel) {
    FillPicture(expected, 15, KnobTop[channel], 20, KnobTop[channel] + 5, 16);  // the old knob erased
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 6; ++c)
        expected[(KnobTop[channel] + r) * 320 + knobX[channel] + c] = SliderKnobImage[r * 6 + c];
    PaintText(expected, values[channel], 115, SliderValueRow[channel], 64, 55);
    EXPECT_EQ(EditorState.KnobX[channel], knobX[channel]) << "channel " << channel;
  }
  ExpectSamePicture(library.Screen(), expected, "colour-panel-5");
  EXPECT_EQ(EditorState.ChannelValue[RedChannel], 63);
  EXPECT_EQ(EditorState.ChannelValue[GreenChannel], 31);
  EXPECT_EQ(EditorState.ChannelValue[BlueChannel], 7);
  EXPECT_EQ(ActiveFont.Mode, Colour) << "the bracket gives the edited font back";
  EXPECT_EQ(ActiveFont.Glyphs, WorkGlyphs);
}

}  // namespace
