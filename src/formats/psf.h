#pragma once
// PC Screen Fonts, the Linux console's fonts: PSF1 and PSF2, gzip-compressed
// or not, with or without a Unicode table.
#include "font_formats.h"

// PSF2, 256 glyphs of 8 x 8 at their code page 437 positions, with a
// Unicode table that names the character of every glyph and the characters
// that look the same (the no-break space as the space, Cyrillic A as A).
Bytes ExportPsf(const FontImage& font);
// With a Unicode table each code takes the glyph listed for its character;
// without one, the glyph at its position, and a note says so.
// With crop on, a font of larger glyphs is cut to 8 x 8.
FontImport ImportPsf(const Bytes& bytes, const CropRequest& crop = {});
