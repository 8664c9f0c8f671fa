#pragma once
// The raw image DOS and VGA font loaders take: 256 glyphs of one byte a row,
// code 0 first, bit 7 the left column.
#include "font_formats.h"

constexpr int RawCodes = 256;

// 2048 bytes: 8 rows a code, codes without a glyph zero.
Bytes ExportRaw(const FontImage& font);
// Any image of 256 glyphs of 1 to 8 rows (256 to 2048 bytes, a multiple of 256).
FontImport ImportRaw(const Bytes& bytes);
