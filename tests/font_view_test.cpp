// The font a host shows beside the screen, as the machine publishes it with
// each frame: the glyphs, their mode, the current glyph and the colour
// registers, always in the same frame as the screen that shows them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "test_support.h"
#include "editor_test_support.h"
#include "editor/edit_history.h"
#include "font_codec/font_codec.h"
#include "platform_fixture.h"

namespace {

using host::Frame;
using host::HeadlessPc;

// The frame the machine holds for hosts now.
Frame Published(HeadlessPc& pc) {
  Frame frame;
  host::CopyFrameIfNewer(pc.Pc(), UINT64_MAX, frame);
  return frame;
}

uint8_t ViewPixel(const Frame& frame, int glyph, int row, int column) {
  return frame.FontView.Pixels[glyph * 64 + row * 8 + column];
}

uint8_t ScreenPixel(const Frame& frame, int x, int y) { return frame.Pixels[static_cast<size_t>(y * 320 + x)]; }

// The frame's screen shows, in its glyph grid, the current glyph of the
// frame's own font view, in that view's mode.
void ExpectGridShowsView(const Frame& frame, const std::string& when) {
  ASSERT_TRUE(frame.HasFontView) << when;
  int glyph = frame.FontView.CurrentGlyph;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      uint8_t value = ViewPixel(frame, glyph, r, c);
      uint8_t colour = frame.FontView.Colour ? value : (value == 1 ? 64 : 16);
      ASSERT_EQ(ScreenPixel(frame, GridCellX(c) + 4, GridCellY(r) + 4), colour)
          << when << ": glyph " << glyph << " row " << r << " column " << c;
    }
}

struct Stroke {
  uint8_t Char, Scan;
};
constexpr Stroke CtrlZ{26, 0x2C};

std::string FontFile(FontMode mode, int seed) {
  FontImage font;
  font.Mode = mode;
  int values = mode == Colour ? 16 : 2;
  for (int i = 0; i < GlyphCount * 64; ++i)
    font.Glyphs[static_cast<size_t>(i)] = static_cast<uint8_t>((i / 64 + (i % 64) * 7 + seed) % values);
  for (int i = 0; i < PaletteSize; ++i)
    font.Palette[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 11 + seed) % 64);
  std::string bytes(static_cast<size_t>(FontImageSize(mode)), '\0');
  EncodeFontImage(font, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

TEST(FontView, StartsAsTheEmptyColourFontWithGlyphOneCurrent) {
  HeadlessPc pc;
  pc.Start();
  Frame frame = Published(pc);
  ASSERT_TRUE(frame.HasFontView);
  EXPECT_TRUE(frame.FontView.Colour);
  EXPECT_EQ(frame.FontView.CurrentGlyph, 1);
  for (uint8_t pixel : frame.FontView.Pixels) ASSERT_EQ(pixel, 0);
}

TEST(FontView, APaintedCellAndItsUndoShowInTheFrameThatShowsThem) {
  HeadlessPc pc;
  pc.Start();
  ClickAt(pc, SwatchPoint(5));
  ClickAt(pc, CellPoint(2, 3));
  Frame painted = Published(pc);
  EXPECT_EQ(ViewPixel(painted, 1, 2, 3), 5);
  ExpectGridShowsView(painted, "painted");

  pc.Key(CtrlZ.Char, CtrlZ.Scan);
  pc.Tick();
  Frame undone = Published(pc);
  EXPECT_GT(undone.Version, painted.Version);
  EXPECT_EQ(ViewPixel(undone, 1, 2, 3), 0);
  ExpectGridShowsView(undone, "undone");
}

TEST(FontView, ASliderDragShowsInTheFrameColoursWhileTheButtonIsHeld) {
  HeadlessPc pc;
  pc.Start();
  ClickAt(pc, SwatchPoint(3));
  uint8_t before = Published(pc).Palette[3][0];
  PressAt(pc, SliderPoint(RedChannel, 30));
  PointAt(pc, 80, SliderPoint(RedChannel, 80).Y);
  pc.Tick();
  Frame dragging = Published(pc);
  EXPECT_NE(dragging.Palette[3][0], before);
  EXPECT_EQ(dragging.Palette[3][0], pc.Dac(3).red);
  // The selected colour's box, drawn in register 3, is in that same frame.
  EXPECT_EQ(ScreenPixel(dragging, SelectedColourBox.X1, SelectedColourBox.Y1), 3);
  pc.Release();
  pc.Tick();
}

TEST(FontView, AStepToTheNextGlyphMovesTheCurrentGlyphWithTheGrid) {
  HeadlessPc pc;
  WriteHostFile(pc.PathOf("PATTERN.GLY"), FontFile(Colour, 3));
  pc.Start();
  SelectNamed(pc, "PATTERN.GLY");
  ClickAt(pc, NextGlyphPoint);
  ClickAt(pc, NextGlyphPoint);
  Frame frame = Published(pc);
  EXPECT_EQ(frame.FontView.CurrentGlyph, 2);
  ExpectGridShowsView(frame, "two steps after the load");
  ClickAt(pc, PreviousGlyphPoint);
  ClickAt(pc, PreviousGlyphPoint);
  ClickAt(pc, PreviousGlyphPoint);
  EXPECT_EQ(Published(pc).FontView.CurrentGlyph, LastGlyph);
}

// A load of each mode: the view holds the file's glyphs and mode, glyph 0
// current, and the registers hold a Colour file's palette.
TEST(FontView, ALoadedFontIsTheViewOfTheFrameThatShowsIt) {
  for (FontMode mode : {Mono, Colour}) {
    std::string name = mode == Colour ? "COLOUR.GLY" : "MONO.GLY";
    HeadlessPc pc;
    std::string bytes = FontFile(mode, 5);
    WriteHostFile(pc.PathOf(name), bytes);
    pc.Start();
    SelectNamed(pc, name);
    Frame frame = Published(pc);
    FontImage file;
    ASSERT_EQ(DecodeFontImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file),
              FontImageCheck::Whole);
    EXPECT_EQ(frame.FontView.Colour, mode == Colour) << name;
    EXPECT_EQ(frame.FontView.CurrentGlyph, 0) << name;
    for (int i = 0; i < GlyphCount * 64; ++i)
      ASSERT_EQ(frame.FontView.Pixels[i], file.Glyphs[static_cast<size_t>(i)]) << name << " pixel " << i;
    if (mode == Colour) {
      for (int i = 0; i < 16; ++i)
        for (int channel = 0; channel < 3; ++channel)
          EXPECT_EQ(frame.Palette[i][channel], file.Palette[static_cast<size_t>(i * 3 + channel)]) << i;
    }
    ExpectGridShowsView(frame, name);
  }
}

// While a text field reads keys the interface font is drawn in, not the edited one.
TEST(FontView, ATextFieldWaitingForKeysLeavesTheEditedFontsMode) {
  HeadlessPc pc;
  WriteHostFile(pc.PathOf("COLOUR.GLY"), FontFile(Colour, 1));
  pc.Start();
  SelectNamed(pc, "COLOUR.GLY");
  OpenDescriptionField(pc);
  pc.Type("ab");
  Frame typing = Published(pc);
  EXPECT_TRUE(typing.FontView.Colour);
  ExpectGridShowsView(typing, "typing");
  pc.Type("\r");
}

TEST(FontView, AProgramThatNamesNoProcedureHasNoView) {
  HeadlessPc pc([] {
    WaitForTick();
    return 0;
  });
  pc.Start();
  EXPECT_FALSE(Published(pc).HasFontView);
}

}  // namespace

namespace {

constexpr int ChosenGlyph = 42;  // code 75, K

// A font loaded, glyph 0 shown, in a fresh editor.
void StartWithLoadedFont(HeadlessPc& pc) {
  WriteHostFile(pc.PathOf("PATTERN.GLY"), FontFile(Colour, 9));
  pc.Start();
  SelectNamed(pc, "PATTERN.GLY");
  ASSERT_EQ(Published(pc).FontView.CurrentGlyph, 0);
}

TEST(GlyphChoice, ShowsTheGlyphExactlyAsTheNextGlyphArrowStepsThereAndLeavesUndoAlone) {
  Bytes expected;
  {
    HeadlessPc stepped;  // one editor at a time: the program's variables are one set
    StartWithLoadedFont(stepped);
    for (int i = 0; i < ChosenGlyph; ++i) ClickAt(stepped, NextGlyphPoint);
    expected = stepped.Screen();
  }

  HeadlessPc chosen;
  StartWithLoadedFont(chosen);
  int steps = UndoSteps();
  Frame before = Published(chosen);
  EXPECT_TRUE(chosen.ChooseGlyph(ChosenGlyph));
  ExpectSamePicture(chosen.Screen(), expected, "GlyphChoice_Stepped", DacPalette8(chosen.Pc()));
  EXPECT_EQ(Published(chosen).FontView.CurrentGlyph, ChosenGlyph);
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_TRUE(PointerShown(chosen));
  EXPECT_EQ(std::memcmp(Published(chosen).FontView.Pixels, before.FontView.Pixels, sizeof before.FontView.Pixels), 0);
}

TEST(GlyphChoice, IsDroppedWhileATextFieldReadsKeysAndNotTakenAfterIt) {
  HeadlessPc pc;
  StartWithLoadedFont(pc);
  OpenDescriptionField(pc);
  Bytes typing = pc.Screen();
  EXPECT_FALSE(pc.ChooseGlyph(ChosenGlyph));
  EXPECT_EQ(pc.Screen(), typing);
  pc.Type("\r");
  pc.Tick(2);
  EXPECT_EQ(Published(pc).FontView.CurrentGlyph, 0);
}

TEST(GlyphChoice, AChoiceMadeJustBeforeAFieldOpensIsNotTakenWhenItCloses) {
  HeadlessPc pc;
  StartWithLoadedFont(pc);
  // The choice waits for the main loop's pass; the press on the field comes first.
  ASSERT_TRUE(host::ChooseGlyph(pc.Pc(), ChosenGlyph));
  OpenDescriptionField(pc);
  pc.Type("\r");
  pc.Tick(2);
  EXPECT_EQ(Published(pc).FontView.CurrentGlyph, 0);
}

}  // namespace
