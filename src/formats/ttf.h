#pragma once
// Pixel fonts as TrueType outlines: every pixel a square of whole font units,
// rows of ink merged into rectangles, one clockwise contour a rectangle.
#include <array>

#include "sfnt_tables.h"

constexpr int UnitsPerEm = 1024;
constexpr int PixelUnits = UnitsPerEm / CellSize;  // so 8 pixels an em render 1:1
constexpr int AscentPixels = 7;                      // the bottom row lies below the baseline
constexpr int FirstCodeGlyphId = 2;                  // after .notdef and the space

using PixelMask = std::array<bool, 64>;  // row by row; true is ink

// A rectangle of pixels, Right and Bottom one past the last column and row.
struct PixelRectangle {
  int Left, Top, Right, Bottom;
  bool operator==(const PixelRectangle&) const = default;
};

// Runs of ink in each row, a run merged with the identical run of the rows
// above it: rectangles that cover the ink exactly and never overlap.
std::vector<PixelRectangle> InkRectangles(const PixelMask& mask);
PixelMask InkMask(const FontImage& font, int code);

// The tables of a pixel-outline font: glyph 0 .notdef, 1 the space, 2 to 101
// the codes 33 to 132 (their ink), then the extra glyphs, which no character
// maps to. Everything but COLR and CPAL.
std::vector<SfntTable> PixelOutlineTables(const FontImage& font, const std::vector<PixelMask>& extra);
Bytes ExportTtf(const FontImage& font);
