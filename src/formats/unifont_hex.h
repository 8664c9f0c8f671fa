#pragma once
// GNU Unifont's .hex: one line a character, its code point and its rows in
// hex digits, 8 or 16 pixels wide and (in Unifont) 16 rows high.
#include "font_formats.h"

// 8 x 16 cells, as Unifont's tools take them: the 8 x 8 cell baseline on
// baseline, its rows at 7 to 14 of 16 (Unifont's ascent is 14), the space
// and the 100 characters in code point order.
Bytes ExportUnifontHex(const FontImage& font);
// Lines of 16 (8 x 8), 32 (8 x 16) or 64 (16 x 16) digits. A 16-row glyph
// is taken from rows 7 to 14, as the export places it; one with ink beyond
// them, or beyond 8 columns, does not fit.
// With crop on, rows and columns as it picks them instead.
FontImport ImportUnifontHex(const Bytes& bytes, const CropRequest& crop = {});
