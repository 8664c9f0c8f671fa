#pragma once
// yaff-style text fonts: properties as "key: value" lines, then each glyph as
// a label ("u+0041:") and its rows of '.' (paper) and '@' (ink), indented.
#include "font_formats.h"

// The space and the 100 glyphs at their Unicode labels, 8 x 8, with the
// family, the names given and the cell's metrics as properties.
Bytes ExportYaff(const FontImage& font, const FontNames& names = {});
// Labels u+XXXX (Unicode), 'c' (the character itself) or a number (a code
// page 437 position); other glyphs and properties are skipped. Rows of the
// same length, any number up to 8 (or 64 with crop on); "-" is an empty
// glyph. The family (or name) becomes the description.
FontImport ImportYaff(const Bytes& bytes, const CropRequest& crop = {});
