#pragma once
// TrueType and OpenType pixel fonts in: drawn by FreeType (Debian's
// libfreetype) at their pixel size, or taken from their own bitmap strikes.
#include "font_formats.h"

// A strike of the font when it has one (the one nearest 8 pixels that fits,
// or with crop on the nearest), else its outlines drawn in monochrome at the
// fewest pixels an em at which the steps between their points (and between
// the parts of composite glyphs, for fonts of one dot placed on a grid) are
// whole pixels. Each glyph placed from its
// origin with the font's ascent on the cell's baseline; the family becomes
// the description.
FontImport ImportPixelFont(const Bytes& bytes, const CropRequest& crop = {});
