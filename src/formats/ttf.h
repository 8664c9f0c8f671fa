#pragma once
// Pixel fonts as TrueType outlines: every pixel a square of whole font units,
// each region of ink traced along its boundary, or each run of a row its own
// rectangle.
#include <array>
#include <string_view>

#include "sfnt_tables.h"

constexpr int UnitsPerEm = 1024;
constexpr int PixelUnits = UnitsPerEm / CellSize;  // so 8 pixels an em render 1:1
constexpr int AscentPixels = 7;                    // the bottom row lies below the baseline
constexpr int FirstCodeGlyphId = 2;                // after .notdef and the space

using PixelMask = std::array<bool, 64>;  // row by row; true is ink

// A corner of the pixel grid: X the column line 0 to 8 from the left, Y the
// row line 0 to 8 from the top.
struct PixelCorner {
  int X, Y;
  bool operator==(const PixelCorner&) const = default;
};
using PixelContour = std::vector<PixelCorner>;

// The boundaries of the ink with the ink on their right as the font draws
// them (y up): clockwise around each region of pixels that share edges,
// counter-clockwise around each hole, a corner only where the boundary turns.
// Every boundary edge lies in exactly one contour. Where two ink pixels meet
// only at a corner, each contour keeps to the pixel it came along, so the
// outline touches itself there and nowhere else.
std::vector<PixelContour> InkContours(const PixelMask& mask);
PixelMask InkMask(const FontImage& font, int code);

// How the codes' glyphs are outlined: each region traced, or (for a font
// with no strikes, which FreeType's auto-hinter would otherwise move a pixel
// in places) a rectangle a row's run of ink. The auto-hinter keeps every run's
// edges where they are; ⌂, which it does not count among the Latin
// characters, it moves as runs and keeps as a traced region, so it stays
// traced.
enum class CodeOutlines { Traced, RowRuns };

// The tables of a pixel-outline font: glyph 0 .notdef, 1 the space, 2 to 101
// the codes 33 to 132 (their ink), then the extra glyphs (traced), which no
// character maps to. Everything but COLR and CPAL. familySuffix sets a font apart
// from the plain TrueType font of the same image (" Color").
// The names go into the name table (copyright, family, unique, full,
// version, PostScript and manufacturer names) and OS/2's vendor.
std::vector<SfntTable> PixelOutlineTables(const FontImage& font, const FontNames& names,
                                          const std::vector<PixelMask>& extra, std::u32string_view familySuffix = U"",
                                          CodeOutlines outlines = CodeOutlines::Traced);
Bytes ExportTtf(const FontImage& font, const FontNames& names = {});
