#pragma once
// Colour fonts as colour OpenType: the pixel-outline font with every pixel
// that is not 0 as its base glyphs, which programs without colour draw (built
// of row runs, which FreeType's auto-hinter leaves in place), and
// COLR (version 0) layers of one palette index each over CPAL's 16 colours.
#include "ttf.h"

// For a Colour font: one layer glyph for each palette index a glyph uses,
// indices from 1 up; index 0 is the ground and is never painted.
Bytes ExportColr(const FontImage& font, const FontNames& names = {});
