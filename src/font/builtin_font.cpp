#include "builtin_font.h"

#include "active_font.h"

namespace {

constexpr int ModeOffset = 25;
constexpr int GlyphDataOffset = 26;
constexpr int RecordSize = 16;
constexpr int ColourPaletteOffset = GlyphDataOffset + GlyphCount * 8 * RecordSize;  // 12826

void DecodeMonoGlyphs(const uint8_t* image) {
  for (int g = 0; g <= LastGlyph; ++g)
    for (int r = 0; r < 8; ++r) {
      uint8_t bits = image[GlyphDataOffset + g * 8 + r];
      for (int c = 0; c < 8; ++c)
        if (bits & (0x80 >> c)) ActiveFont.Glyphs[g * 64 + r * 8 + c] = 1;
    }
}

// A record covers its own row and the three rows that follow it in the
// table; records are taken in order, so each row ends up from its own record.
// What would fall past the last glyph is dropped.
void DecodeColourGlyphs(const uint8_t* image) {
  constexpr int Elements = GlyphCount * 64;
  for (int g = 0; g <= LastGlyph; ++g)
    for (int r = 0; r < 8; ++r) {
      const uint8_t* record = image + GlyphDataOffset + (g * 8 + r) * RecordSize;
      int start = g * 64 + r * 8;
      for (int k = 0; k < RecordSize; ++k) {
        int high = start + 2 * k;
        if (high < Elements) ActiveFont.Glyphs[high] = static_cast<uint8_t>(record[k] >> 4);
        if (high + 1 < Elements) ActiveFont.Glyphs[high + 1] = record[k] & 0x0F;
      }
    }
  for (size_t i = 0; i < ActiveFont.Palette.size(); ++i)
    ActiveFont.Palette[i] = image[ColourPaletteOffset + i];
}

}  // namespace

void SelectMemoryFont(const uint8_t* image) {
  ActiveFont.Mode = image[ModeOffset];
  ActiveFont.Glyphs.fill(0);
  if (ActiveFont.Mode == Colour)
    DecodeColourGlyphs(image);
  else
    DecodeMonoGlyphs(image);
}
