#pragma once
// Embedded bitmap strikes (EBLC and EBDT): the glyphs as pixels at whole
// multiples of 8 pixels an em, which FreeType and the programs over it draw
// in place of the outlines at those sizes, whatever the hinting and
// antialiasing, so that no renderer setting can move an edge.
#include "sfnt_tables.h"

// The sizes a font carries strikes at, in pixels an em.
constexpr int StrikeSizes[] = {8, 16, 24, 32};

// EBLC and EBDT for glyph ids 1 (the space) to 101 (code 132), one strike
// at each of StrikeSizes, each pixel of the 8 x 8 cell an N x N square.
std::vector<SfntTable> BitmapStrikeTables(const FontImage& font);
