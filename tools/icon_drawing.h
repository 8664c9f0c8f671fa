#pragma once
// The desktop icon: a glyph of the built-in font on the editor's glyph grid,
// its rows of ink in the bright colours of the PC's palette on the black
// field, in a blue frame with rounded corners. Small sizes leave the grid
// lines out, so the letter stays clear. make_icon writes it as the desktop's
// PNG files, make_window_icon as the bare pixels the window embeds.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "font_codec/font_codec.h"

namespace icon_drawing {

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
inline Box InkBox(const GlyphTable& glyphs, int g) {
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
inline bool OutsideCorner(int x, int y, int size, int radius) {
  auto fromMiddle = [&](int v) {
    int mirrored = std::min(v, size - 1 - v);
    return std::max(0, 2 * radius - (2 * mirrored + 1));
  };
  int dx = fromMiddle(x), dy = fromMiddle(y);
  return dx * dx + dy * dy > 4 * radius * radius;
}

inline std::vector<uint8_t> DrawIcon(const GlyphTable& glyphs, int g, int size) {
  Box ink = InkBox(glyphs, g);
  int columns = ink.Right - ink.Left + 1, rows = ink.Bottom - ink.Top + 1;
  int border = std::max(1, size / 16);
  int inner = size - 2 * border;
  int cell = inner / std::max(columns, rows);
  int line = cell >= 6 ? std::max(1, cell / 8) : 0;
  int left = (size - cell * columns) / 2, top = (size - cell * rows) / 2;
  int radius = 2 * border;

  std::vector<uint8_t> rgba;
  rgba.reserve(static_cast<size_t>(size * size * 4));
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
      rgba.insert(rgba.end(), {colour.R, colour.G, colour.B, colour.A});
    }
  return rgba;
}

struct IconRequest {
  std::vector<uint8_t> Rgba;  // 8-bit red, green, blue, alpha, row by row
  const char* Output;
};

// Both tools' command line, FONT.fnt CODE SIZE OUTPUT: the icon drawn, or
// nothing after saying why (the exit code in code).
inline std::optional<IconRequest> DrawRequestedIcon(int argc, char** argv, const char* tool, int& code) {
  code = 2;
  if (argc != 5) {
    std::cerr << "usage: " << tool << " FONT.fnt CODE SIZE OUTPUT\n";
    return std::nullopt;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  FontImage font;
  if (DecodeFontImage(bytes.data(), bytes.size(), font) != FontImageCheck::Whole) {
    std::cerr << argv[1] << ": not a font image\n";
    code = 1;
    return std::nullopt;
  }
  int glyphCode = std::stoi(argv[2]), size = std::stoi(argv[3]);
  int g = glyphCode - FirstCode;
  if (g < 0 || g > LastGlyph || size < 8 || size > 1024 || InkBox(font.Glyphs, g).Right < 0) {
    std::cerr << tool << ": no glyph with ink for code " << glyphCode << ", or no size " << size << "\n";
    return std::nullopt;
  }
  code = 0;
  return IconRequest{DrawIcon(font.Glyphs, g, size), argv[4]};
}

}  // namespace icon_drawing
