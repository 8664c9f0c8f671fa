#pragma once
// The 100 glyphs as a PNG sheet of 10 x 10 cells, glyph 0 (code 33) at the top
// left, row by row. With a grid, a line of one pixel runs around every cell.
#include "png_file.h"

struct SheetLayout {
  int Scale = 1;
  bool Grid = false;
};

constexpr int SheetColumns = 10;
constexpr int MostScale = 64;

// Mono: entry 0 transparent white, entry 1 black. Colour: the font's 16
// colours. The grid takes the entry after them.
PngPicture DrawSheet(const FontImage& font, SheetLayout layout);
// The top left pixel of a code's cell in a sheet.
int CellLeft(int code, SheetLayout layout);
int CellTop(int code, SheetLayout layout);
Bytes ExportPngSheet(const FontImage& font, SheetLayout layout);
// Mono: a pixel is ink when it is at least half opaque and darker than mid
// grey. Colour: the picture's palette indices 0 to 15 and its palette; in a
// picture without a palette, the colour of the first cell's top left pixel
// becomes 0 and the others take 1 to 15 as they appear.
FontImport ImportPngSheet(const Bytes& bytes, bool colour);
