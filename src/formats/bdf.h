#pragma once
// BDF 2.1, the X Window System's bitmap font source.
#include "font_formats.h"

// One 8 x 8 character a glyph at its Unicode character, and a space.
// The names go into FOUNDRY (the vendor), FAMILY_NAME, FONT_VERSION and
// COPYRIGHT, and the XLFD name.
Bytes ExportBdf(const FontImage& font, const FontNames& names = {});
// Encodings are read in the font's character set (ISO 10646, or what iconv
// maps); a font that names none is read by code page 437 positions, with a
// note. Each glyph is placed by its own bounding box from its origin: the
// origin is the cell's left column and the font's ascent its top row. The
// family name becomes the description.
// With crop on, a larger font is cut to 8 x 8.
FontImport ImportBdf(const Bytes& bytes, const CropRequest& crop = {});
