#pragma once
// BDF 2.1, the X Window System's bitmap font source.
#include "font_formats.h"

// One 8 x 8 character a glyph at its Unicode character, and a space.
Bytes ExportBdf(const FontImage& font);
// Each glyph is placed in the font's cell by its bounding box; the cell's top
// left is the 8 x 8 cell's top left. The family name becomes the description.
FontImport ImportBdf(const Bytes& bytes);
