#pragma once
// OpenType bitmap fonts (OTB): the strikes of the TrueType export with no
// outlines, for desktops and terminals that want a font that is only pixels.
#include "font_formats.h"

// Strikes at 8, 16, 24 and 32 pixels an em, and the TrueType export's
// character map, names and metrics.
Bytes ExportOtb(const FontImage& font, const FontNames& names = {});
