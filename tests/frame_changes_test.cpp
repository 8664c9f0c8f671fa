// What a host draws again between two frames: every changed pixel inside a
// rectangle, and little else.
#include <gtest/gtest.h>

#include <random>

#include "machine/frame_changes.h"

namespace {

using host::ChangedRects;
using host::Frame;
using host::ScreenRect;

Frame Screen() {
  Frame frame;
  frame.Mode = 0x13;
  frame.Width = 320;
  frame.Height = 200;
  frame.Pixels.assign(320 * 200, 7);
  return frame;
}

void Paint(Frame& frame, ScreenRect rect, uint8_t colour) {
  for (int y = rect.Y; y < rect.Y + rect.Height; ++y)
    for (int x = rect.X; x < rect.X + rect.Width; ++x) frame.Pixels[static_cast<size_t>(y * 320 + x)] = colour;
}

bool Inside(const std::vector<ScreenRect>& rects, int x, int y) {
  for (const ScreenRect& r : rects)
    if (x >= r.X && x < r.X + r.Width && y >= r.Y && y < r.Y + r.Height) return true;
  return false;
}

TEST(FrameChanges, EachRunOfChangedRowsIsOneRectangleAsWideAsItsChanges) {
  Frame before = Screen(), after = Screen();
  EXPECT_TRUE(ChangedRects(before, after).empty());
  after.Pixels[5 * 320 + 9] = 1;
  EXPECT_EQ(ChangedRects(before, after), (std::vector<ScreenRect>{{9, 5, 1, 1}}));
  // A knob moved and its value written in the same rows; a cell far below.
  Paint(after, {30, 160, 6, 6}, 2);
  Paint(after, {115, 159, 10, 8}, 3);
  Paint(after, {50, 62, 5, 5}, 4);
  EXPECT_EQ(ChangedRects(before, after), (std::vector<ScreenRect>{{9, 5, 1, 1}, {50, 62, 5, 5}, {30, 159, 95, 8}}));
}

// A colour register's change shows where its pixels are, beside the pixels
// drawn anew; a register no pixel shows changes nothing yet (a pixel drawn in
// it later is a changed pixel then).
TEST(FrameChanges, AColourRegisterChangesThePixelsThatShowIt) {
  Frame before = Screen();
  Paint(before, {40, 130, 10, 10}, 4);
  Paint(before, {300, 20, 3, 2}, 4);
  Frame after = before;
  after.Palette[200][1] = 63;
  EXPECT_TRUE(ChangedRects(before, after).empty());
  after.Palette[4][0] = 42;
  Paint(after, {120, 60, 2, 2}, 9);
  EXPECT_EQ(ChangedRects(before, after),
            (std::vector<ScreenRect>{{300, 20, 3, 2}, {120, 60, 2, 2}, {40, 130, 10, 10}}));
  after.Palette[7][2] = 1;  // the background: everywhere
  EXPECT_EQ(ChangedRects(before, after), (std::vector<ScreenRect>{{0, 0, 320, 200}}));
}

// However many registers change at once (a slider's step changes one, a
// palette loaded all of them), the pixels that show them are found.
TEST(FrameChanges, AnyNumberOfChangedRegistersGivesThePixelsThatShowThem) {
  Frame before = Screen();
  Paint(before, {40, 130, 10, 10}, 4);
  Paint(before, {300, 20, 3, 2}, 4);
  Paint(before, {120, 60, 2, 2}, 9);
  for (int changed : {1, 2, 8, 9, 100}) {
    Frame after = before;
    after.Palette[4][0] = 42;
    for (int k = 1; k < changed; ++k) after.Palette[100 + k][1] = 5;  // registers no pixel shows
    EXPECT_EQ(ChangedRects(before, after), (std::vector<ScreenRect>{{300, 20, 3, 2}, {40, 130, 10, 10}}))
        << changed << " registers changed";
  }
}

TEST(FrameChanges, TheModeOrTheRefreshSwitchChangesTheWholeScreen) {
  const ScreenRect whole{0, 0, 320, 200};
  Frame before = Screen();
  Frame refresh = Screen();
  refresh.RefreshOn = false;
  Frame mode = Screen();
  mode.Mode = 0x101;
  mode.Width = 640;
  mode.Height = 480;
  mode.Pixels.assign(640 * 480, 7);
  EXPECT_EQ(ChangedRects(before, refresh), (std::vector{whole}));
  EXPECT_EQ(ChangedRects(before, mode), (std::vector<ScreenRect>{{0, 0, 640, 480}}));
  Frame text;  // back in text mode: nothing to draw
  EXPECT_TRUE(ChangedRects(before, text).empty());
}

TEST(FrameChanges, EveryChangedPixelIsCoveredAndManyRectanglesBecomeOne) {
  std::mt19937 random(22);
  std::uniform_int_distribution<int> x(0, 319), y(0, 199), count(1, 40);
  for (int round = 0; round < 50; ++round) {
    Frame before = Screen(), after = Screen();
    for (int n = count(random); n > 0; --n) after.Pixels[static_cast<size_t>(y(random) * 320 + x(random))] = 9;
    std::vector<ScreenRect> rects = ChangedRects(before, after);
    ASSERT_LE(rects.size(), host::MostChangedRects);
    for (int py = 0; py < 200; ++py)
      for (int px = 0; px < 320; ++px) {
        size_t at = static_cast<size_t>(py * 320 + px);
        if (before.Pixels[at] != after.Pixels[at]) {
          ASSERT_TRUE(Inside(rects, px, py)) << "round " << round << " pixel " << px << "," << py;
        }
      }
  }
}

}  // namespace
