// Draws the desktop icon: a glyph of the built-in font on the editor's glyph
// grid, its rows of ink in the bright colours of the PC's palette on the black
// field, in a blue frame with rounded corners. Small sizes leave the grid
// lines out, so the letter stays clear.
//   make_icon FONT.fnt CODE SIZE OUTPUT.png
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "font_codec/font_codec.h"
#include "picture_file.h"

namespace {

struct Colour {
  uint8_t R, G, B, A;
};

// The editor's own colours: the blue panel, the black fields; grid lines dimmed.
constexpr Colour Clear = {0, 0, 0, 0}, Frame = {0, 0, 162, 255}, Field = {0, 0, 0, 255}, GridLine = {64, 64, 64, 255};
// Light red, yellow, light green, light cyan, light blue, light magenta.
constexpr Colour Inks[] = {{255, 85, 85, 255},  {255, 255, 85, 255}, {85, 255, 85, 255},
                           {85, 255, 255, 255}, {85, 85, 255, 255},  {255, 85, 255, 255}};
constexpr int InkCount = sizeof Inks / sizeof Inks[0];

struct Box {
  int Left = 8, Top = 8, Right = -1, Bottom = -1;  // inclusive; empty while Right < Left
};

// The ink of glyph g: only the cells that carry it are drawn, so that the
// letter sits in the middle of the icon.
Box InkBox(const GlyphTable& glyphs, int g) {
  Box box;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (glyphs[g * 64 + r * 8 + c]) {
        box.Left = std::min(box.Left, c), box.Right = std::max(box.Right, c);
        box.Top = std::min(box.Top, r), box.Bottom = std::max(box.Bottom, r);
      }
  return box;
}

// Past the rounded corner of the given radius: the pixel's middle lies
// outside the quarter circle. In half pixels, so that the sums stay whole.
bool OutsideCorner(int x, int y, int size, int radius) {
  auto fromMiddle = [&](int v) {
    int mirrored = std::min(v, size - 1 - v);
    return std::max(0, 2 * radius - (2 * mirrored + 1));
  };
  int dx = fromMiddle(x), dy = fromMiddle(y);
  return dx * dx + dy * dy > 4 * radius * radius;
}

picture_file::RgbPicture DrawIcon(const GlyphTable& glyphs, int g, int size) {
  Box ink = InkBox(glyphs, g);
  int columns = ink.Right - ink.Left + 1, rows = ink.Bottom - ink.Top + 1;
  int border = std::max(1, size / 16);
  int inner = size - 2 * border;
  int cell = inner / std::max(columns, rows);
  int line = cell >= 6 ? std::max(1, cell / 8) : 0;
  int left = (size - cell * columns) / 2, top = (size - cell * rows) / 2;
  int radius = 2 * border;

  picture_file::RgbPicture picture{size, size, {}, 4};
  picture.Rgb.reserve(static_cast<size_t>(size * size * 4));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Colour colour = Frame;
      if (OutsideCorner(x, y, size, radius)) {
        colour = Clear;
      } else if (x >= border && x < size - border && y >= border && y < size - border) {
        colour = Field;
        int cx = x - left, cy = y - top;
        if (cx >= 0 && cy >= 0 && cx < cell * columns && cy < cell * rows) {
          int row = cy / cell;
          bool on = glyphs[g * 64 + (ink.Top + row) * 8 + ink.Left + cx / cell] != 0;
          bool onLine = (cx % cell < line && cx >= cell) || (cy % cell < line && cy >= cell);
          colour = onLine ? GridLine : on ? Inks[row * InkCount / rows] : Field;
        }
      }
      picture.Rgb.insert(picture.Rgb.end(), {colour.R, colour.G, colour.B, colour.A});
    }
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: make_icon FONT.fnt CODE SIZE OUTPUT.png\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  FontImage font;
  if (DecodeFontImage(bytes.data(), bytes.size(), font) != FontImageCheck::Whole) {
    std::cerr << argv[1] << ": not a font image\n";
    return 1;
  }
  int code = std::stoi(argv[2]), size = std::stoi(argv[3]);
  int g = code - FirstCode;
  if (g < 0 || g > LastGlyph || size < 8 || size > 1024 || InkBox(font.Glyphs, g).Right < 0) {
    std::cerr << "make_icon: no glyph with ink for code " << code << ", or no size " << size << "\n";
    return 2;
  }
  if (!picture_file::WritePicture(argv[4], DrawIcon(font.Glyphs, g, size))) {
    std::cerr << argv[4] << ": cannot write\n";
    return 1;
  }
  return 0;
}
