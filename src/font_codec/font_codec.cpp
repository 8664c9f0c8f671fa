/*
 * Converts fonts between .GLY bytes and tables of one byte a pixel. Encoding and decoding walk
 * glyphs and rows in the same ascending order, taking one byte a row for Mono and sixteen for
 * Colour. A Colour record covers four rows though the next record starts one row on, so records
 * overlap and decoding depends on later ones overwriting earlier ones.
 */
#include "font_codec.h"

#include <algorithm>

namespace {

constexpr int Elements = GlyphCount * 64;

// The last Colour record needs this bound: glyph 99, row 7 starts at element 6392 and reaches
// 6423, while the table ends at 6399.
uint8_t ElementOrZero(const GlyphTable& glyphs, int element) { return element < Elements ? glyphs[element] : 0; }

}  // namespace

// Pixels 1 0 0 0 0 0 1 1 become 0x83.
uint8_t EncodeMonoRow(const GlyphTable& glyphs, int g, int r) {
  uint8_t bits = 0;
  for (int c = 0; c < 8; ++c)
    if (glyphs[g * 64 + r * 8 + c] >= 1) bits = static_cast<uint8_t>(bits | (0x80 >> c));
  return bits;
}

void DecodeMonoRow(GlyphTable& glyphs, int g, int r, uint8_t bits) {
  for (int c = 0; c < 8; ++c) glyphs[g * 64 + r * 8 + c] = (bits & (0x80 >> c)) ? 1 : 0;
}

uint8_t EncodeColourByte(const GlyphTable& glyphs, int g, int r, int k) {
  int high = g * 64 + r * 8 + 2 * k;
  auto p0 = ElementOrZero(glyphs, high);
  auto p1 = ElementOrZero(glyphs, high + 1);
  // Elements 3 and 10 pack into 0x3A.
  return static_cast<uint8_t>(((p0 * 16) & 0xFF) | p1);
}

void DecodeColourRecord(GlyphTable& glyphs, int g, int r, const uint8_t* record) {
  int start = g * 64 + r * 8;
  for (int k = 0; k < ColourRecordSize; ++k) {
    int high = start + 2 * k;
    if (high < Elements) glyphs[high] = static_cast<uint8_t>(record[k] >> 4);
    if (high + 1 < Elements) glyphs[high + 1] = record[k] & 0x0F;
  }
}

void EncodeFontImage(const FontImage& font, uint8_t* out) {
  std::copy(font.Description.begin(), font.Description.end(), out + DescriptionOffset);
  std::copy(FontMagic, FontMagic + MagicSize, out + MagicOffset);
  // The mode goes out unchanged, so a mode of 7 keeps its value while its glyphs are written as
  // Mono.
  out[ModeOffset] = font.Mode;
  uint8_t* data = out + GlyphDataOffset;
  for (int g = 0; g <= LastGlyph; ++g)
    for (int r = 0; r < 8; ++r) {
      if (!IsColourImage(font.Mode)) {
        *data++ = EncodeMonoRow(font.Glyphs, g, r);
        continue;
      }
      for (int k = 0; k < ColourRecordSize; ++k) *data++ = EncodeColourByte(font.Glyphs, g, r, k);
    }
  if (IsColourImage(font.Mode)) std::copy(font.Palette.begin(), font.Palette.end(), out + PaletteOffset);
}

void DecodeGlyphData(const uint8_t* image, FontMode mode, GlyphTable& glyphs) {
  glyphs.fill(0);
  const uint8_t* data = image + GlyphDataOffset;
  for (int g = 0; g <= LastGlyph; ++g)
    for (int r = 0; r < 8; ++r) {
      if (IsColourImage(mode)) {
        DecodeColourRecord(glyphs, g, r, data);
        data += ColourRecordSize;
      } else {
        DecodeMonoRow(glyphs, g, r, *data++);
      }
    }
}

FontImageCheck DecodeFontImage(const uint8_t* bytes, size_t size, FontImage& font) {
  if (size == 0) return FontImageCheck::Empty;
  // Must precede the reads of the magic and mode, which lie inside these 26 bytes.
  if (size < GlyphDataOffset) return FontImageCheck::ShortHeader;
  if (!std::equal(FontMagic, FontMagic + MagicSize, bytes + MagicOffset)) return FontImageCheck::NotFnt;
  FontMode mode = bytes[ModeOffset];
  // The mode byte decides the length needed, 826 or 12874 bytes, so this can only be tested once
  // the header is known to be there.
  if (size < static_cast<size_t>(FontImageSize(mode))) return FontImageCheck::ShortData;
  std::copy(bytes + DescriptionOffset, bytes + DescriptionOffset + DescriptionSize, font.Description.begin());
  font.Mode = mode;
  DecodeGlyphData(bytes, mode, font.Glyphs);
  if (IsColourImage(mode)) std::copy(bytes + PaletteOffset, bytes + PaletteOffset + PaletteSize, font.Palette.begin());
  return FontImageCheck::Whole;
}
