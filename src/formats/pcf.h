#pragma once
// PCF, the X server's own compiled bitmap fonts (.pcf, and .pcf.gz as X11
// installs them), written and read here without bdftopcf or pcf2bdf.
#include "font_formats.h"

// The space and the 100 glyphs as 8 x 8 cells at their Unicode characters,
// with the BDF export's properties and XLFD name; bytes and bits most
// significant first, rows padded to one byte.
Bytes ExportPcf(const FontImage& font, const FontNames& names = {});
// Any PCF, gzip-compressed or not, in either byte and bit order, with any row
// padding and compressed or full metrics. Encodings are read in the font's
// character set as a BDF's are, and each glyph is placed by its own metrics
// from its origin, the font's ascent the cell's top row. FAMILY_NAME becomes
// the description.
// With crop on, a larger font is cut to 8 x 8.
FontImport ImportPcf(const Bytes& bytes, const CropRequest& crop = {});
