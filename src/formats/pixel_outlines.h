#pragma once
// TrueType and OpenType pixel fonts in: drawn by FreeType (Debian's
// libfreetype) at their pixel size, or taken from their own bitmap strikes.
#include "font_formats.h"

// A strike of the font when it has one (the one nearest 8 pixels that fits,
// or with crop on the nearest), else its outlines drawn in monochrome at the
// size where their grid is whole pixels (the greatest common divisor of its
// glyphs' coordinates, an em of so many of them). Each glyph placed from its
// origin with the font's ascent on the cell's baseline; the family becomes
// the description.
FontImport ImportPixelFont(const Bytes& bytes, const CropRequest& crop = {});
