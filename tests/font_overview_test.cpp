// The overview of the font that both hosts draw beside the screen: where its
// glyphs and its sample line are, what a change of the font or of a colour
// register makes it draw again, and what the sample line takes.
#include <gtest/gtest.h>

#include <vector>

#include "host/shared/font_overview.h"
#include "machine/frame_changes.h"

namespace {

using host::Frame;
using host::ScreenRect;

// A screen frame of a Colour font whose glyph 5 is all colour 3 and the
// rest colour 0; glyph 7 current.
Frame ScreenWithFont() {
  Frame screen;
  screen.Mode = 0x13;
  screen.Width = 320;
  screen.Height = 200;
  screen.Pixels.assign(320 * 200, 0);
  screen.HasFontView = true;
  screen.FontView.Colour = true;
  screen.FontView.CurrentGlyph = 7;
  for (int i = 0; i < 64; ++i) screen.FontView.Pixels[5 * 64 + i] = 3;
  screen.Palette[3][0] = 10;
  return screen;
}

Frame OverviewOf(const Frame& screen, const host::SampleLine& sample = {}) {
  Frame overview;
  DrawFontOverview(screen, sample, overview);
  return overview;
}

TEST(FontOverview, DrawsEachGlyphInItsCellThroughTheFontsRegisters) {
  Frame overview = OverviewOf(ScreenWithFont());
  ASSERT_EQ(overview.Width, host::OverviewWidth);
  ASSERT_EQ(overview.Height, host::OverviewHeight);
  auto at = [&](int x, int y) { return overview.Pixels[static_cast<size_t>(y * overview.Width + x)]; };
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(at(host::OverviewGlyphX(5) + c, host::OverviewGlyphY(5) + r), 3);
      EXPECT_EQ(at(host::OverviewGlyphX(6) + c, host::OverviewGlyphY(6) + r), 0);
    }
  EXPECT_EQ(overview.Palette[3][0], 10);
  // The current glyph's frame is in the screen's ink, round its cell.
  uint8_t frame = at(host::OverviewGlyphX(7) - 1, host::OverviewGlyphY(7) - 1);
  EXPECT_EQ(overview.Palette[frame][0], ScreenWithFont().Palette[host::FontViewInkRegister][0]);
  EXPECT_NE(frame, at(host::OverviewGlyphX(6) - 1, host::OverviewGlyphY(6) - 1));
}

TEST(FontOverview, AMonoFontIsTheScreensInkOnBlackInTheTableAndTheSample) {
  Frame screen = ScreenWithFont();
  screen.FontView.Colour = false;
  screen.FontView.Pixels[42 * 64] = 1;  // K, row 0, column 0
  screen.Palette[host::FontViewInkRegister][1] = 50;
  screen.Palette[0][2] = 33;  // a Colour font's ground: no part of a Mono one
  host::SampleLine sample;
  host::AppendToSample(sample, "K");
  Frame overview = OverviewOf(screen, sample);
  auto level = [&](int x, int y) {
    const uint8_t* levels = overview.Palette[overview.Pixels[static_cast<size_t>(y * overview.Width + x)]];
    return std::vector<int>(levels, levels + 3);
  };
  std::vector<int> ink = {0, 50, 0}, black = {0, 0, 0};
  EXPECT_EQ(level(host::OverviewGlyphX(42), host::OverviewGlyphY(42)), ink);
  EXPECT_EQ(level(host::OverviewGlyphX(42) + 1, host::OverviewGlyphY(42)), black);
  EXPECT_EQ(level(host::OverviewGlyphX(5), host::OverviewGlyphY(5)), ink) << "any value but 0 is ink";
  int sampleX = host::OverviewMargin + 2, sampleY = host::SampleFieldTop + 2;
  EXPECT_EQ(level(sampleX, sampleY), ink);
  EXPECT_EQ(level(sampleX + 8, sampleY), black) << "the field's ground past the text";
}

TEST(FontOverview, NothingToDrawWithoutAFontViewOrInTextMode) {
  Frame screen = ScreenWithFont();
  screen.HasFontView = false;
  EXPECT_EQ(OverviewOf(screen).Width, 0);
  screen = ScreenWithFont();
  screen.Width = screen.Height = 0;
  EXPECT_EQ(OverviewOf(screen).Width, 0);
}

TEST(FontOverview, ARegisterThatChangedIsDrawnAgainOnlyWhereItShows) {
  Frame screen = ScreenWithFont();
  Frame before = OverviewOf(screen);
  EXPECT_TRUE(host::ChangedRects(before, OverviewOf(screen)).empty());
  screen.Palette[3][0] = 40;   // a slider moved
  screen.Palette[200][1] = 9;  // a register the overview does not show
  std::vector<ScreenRect> changed = host::ChangedRects(before, OverviewOf(screen));
  EXPECT_EQ(changed, (std::vector<ScreenRect>{{host::OverviewGlyphX(5), host::OverviewGlyphY(5), 8, 8}}));
}

TEST(FontOverview, APaintedPixelAndANewCurrentGlyphAreAllThatChange) {
  Frame screen = ScreenWithFont();
  Frame before = OverviewOf(screen);
  screen.FontView.Pixels[9 * 64 + 2 * 8 + 4] = 1;
  std::vector<ScreenRect> changed = host::ChangedRects(before, OverviewOf(screen));
  EXPECT_EQ(changed, (std::vector<ScreenRect>{{host::OverviewGlyphX(9) + 4, host::OverviewGlyphY(9) + 2, 1, 1}}));
}

TEST(FontOverview, AClickFindsTheGlyphOfItsCellAndTheSampleField) {
  struct Case {
    int X, Y, Glyph;
  };
  for (Case c : {Case{4, 4, 0}, Case{13, 13, 0}, Case{14, 4, 1}, Case{103, 103, 99}, Case{3, 50, -1}, Case{104, 50, -1},
                 Case{50, 104, -1}, Case{28, 48, 42}}) {
    EXPECT_EQ(host::OverviewGlyphAt(c.X, c.Y), c.Glyph) << c.X << ", " << c.Y;
  }
  EXPECT_TRUE(host::SampleFieldHolds(50, host::SampleFieldTop));
  EXPECT_FALSE(host::SampleFieldHolds(50, host::SampleFieldTop - 1));
}

TEST(FontOverview, TheSampleTakesWhatTheFontCanShowUpToItsLimit) {
  host::SampleLine sample;
  host::AppendToSample(sample, "K\xC3\x87 \xE2\x82\xAC\t\xC3\xA4~");  // K, C cedilla, space, euro, tab, a umlaut, tilde
  EXPECT_EQ(sample.Codes, std::string("K\x80 \x84~"));
  host::RemoveLastFromSample(sample);
  EXPECT_EQ(sample.Codes, std::string("K\x80 \x84"));
  host::AppendToSample(sample, std::string(100, 'x'));
  EXPECT_EQ(sample.Codes.size(), 36u) << "three lines of 12 characters";
}

}  // namespace
