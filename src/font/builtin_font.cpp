/*
 * Loads a font image from memory into ActiveFont; the caller must supply the full length its mode
 * needs.
 */
#include "builtin_font.h"

#include <algorithm>

#include "active_font.h"

void SelectMemoryFont(const uint8_t* image) {
  ActiveFont.Mode = image[ModeOffset];
  DecodeGlyphData(image, ActiveFont.Mode, ActiveFont.Glyphs);
  // A Mono image ends after its glyph rows and has no palette to copy.
  if (IsColourImage(ActiveFont.Mode))
    std::copy(image + PaletteOffset, image + PaletteOffset + PaletteSize, ActiveFont.Palette.begin());
}
