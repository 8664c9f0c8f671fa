// The mouse driver's arrow as both hosts draw it over the screen: its shape,
// its colours, and its clipping at every edge of the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/shared/pointer.h"

namespace {

// The classic DOS arrow, hot spot top-left: X outline, . fill.
const char* const ExpectedArrow[] = {
    "XX",         "X.X",         "X..X",    "X...X",    "X....X",   "X.....X",   "X......X",  "X.......X",
    "X........X", "X.....XXXXX", "X..X..X", "X.X X..X", "XX  X..X", "     X..X", "     X..X", "      XX",
};

constexpr int Width = 40, Height = 30, Stride = 48;  // the rows longer than the picture
constexpr uint32_t Ground = 7, White = 1, Black = 2, Beyond = 9;

// A picture of Ground with Beyond past its right edge, the arrow drawn at (x, y).
std::vector<uint32_t> Drawn(int x, int y, bool shown = true) {
  std::vector<uint32_t> pixels(Stride * Height, Ground);
  for (int row = 0; row < Height; ++row)
    for (int column = Width; column < Stride; ++column) pixels[row * Stride + column] = Beyond;
  host::DrawMousePointer(pixels.data(), Stride, Width, Height, {x, y, shown}, White, Black);
  return pixels;
}

// What the picture should hold: the arrow's pixels that fall inside it.
std::vector<uint32_t> Expected(int x, int y) {
  std::vector<uint32_t> pixels(Stride * Height, Ground);
  for (int row = 0; row < Height; ++row)
    for (int column = Width; column < Stride; ++column) pixels[row * Stride + column] = Beyond;
  for (int row = 0; row < 16; ++row)
    for (int column = 0; ExpectedArrow[row][column] != 0; ++column) {
      int px = x + column, py = y + row;
      char c = ExpectedArrow[row][column];
      if (px < 0 || px >= Width || py < 0 || py >= Height || c == ' ') continue;
      pixels[py * Stride + px] = c == 'X' ? Black : White;
    }
  return pixels;
}

std::string Picture(const std::vector<uint32_t>& pixels) {
  std::string text;
  for (int row = 0; row < Height; ++row) {
    for (int column = 0; column < Stride; ++column) text += static_cast<char>('0' + pixels[row * Stride + column]);
    text += '\n';
  }
  return text;
}

TEST(MousePointer, DrawsTheWholeArrowAtItsHotSpotAndClipsItAtEveryEdge) {
  struct Place {
    int X, Y;
  };
  const Place places[] = {
      {10, 5},   // whole
      {0, 0},    // at the top-left corner
      {-4, 3},   // past the left edge
      {12, -9},  // past the top
      {35, 8},   // past the right edge: nothing drawn beyond it
      {20, 25},  // past the bottom
      {38, 28},  // into the bottom-right corner
      {-11, 0},  // wholly left of the picture
      {0, 30},   // wholly below it
  };
  for (Place place : places)
    EXPECT_EQ(Picture(Drawn(place.X, place.Y)), Picture(Expected(place.X, place.Y)))
        << "the arrow at " << place.X << ", " << place.Y;
}

TEST(MousePointer, AHiddenArrowDrawsNothing) { EXPECT_EQ(Picture(Drawn(10, 5, false)), Picture(Expected(-100, -100))); }

}  // namespace
