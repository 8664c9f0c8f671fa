#include "bitmap_strikes.h"

#include <iterator>

#include "ttf.h"

namespace {

constexpr uint32_t FirstStrikeGlyph = 1, LastStrikeGlyph = FirstCodeGlyphId + GlyphCount - 1;  // the space to 132

// SbitLineMetrics: the strike's ascender and descender and its widest glyph.
void PutLineMetrics(Bytes& out, int scale) {
  int ascent = AscentPixels * scale, descent = (CellSize - AscentPixels) * scale, side = CellSize * scale;
  for (int value : {ascent, -descent, side, 1, 0, 0, 0, 0, ascent, -descent, 0, 0})
    PutU8(out, static_cast<uint8_t>(value));
}

}  // namespace

std::vector<SfntTable> BitmapStrikeTables(const FontImage& font) {
  constexpr uint32_t Strikes = std::size(StrikeSizes);
  constexpr uint32_t SizeRecord = 48, SubTableArray = 8, SubTable = 8 + 4 + 8;
  Bytes ebdt, eblc;
  PutU32(ebdt, 0x00020000);
  PutU32(eblc, 0x00020000);
  PutU32(eblc, Strikes);
  Bytes indexes;  // every strike's index subtable array and its one subtable, after the size records
  for (int ppem : StrikeSizes) {
    int scale = ppem / CellSize, side = ppem;
    uint32_t imageSize = static_cast<uint32_t>(side * side / 8);  // bit-aligned rows, whole bytes
    uint32_t arrayOffset = 8 + Strikes * SizeRecord + static_cast<uint32_t>(indexes.size());
    PutU32(eblc, arrayOffset);
    PutU32(eblc, SubTableArray + SubTable);
    PutU32(eblc, 1);              // one index subtable
    PutU32(eblc, 0);              // colorRef
    PutLineMetrics(eblc, scale);  // horizontal
    PutLineMetrics(eblc, scale);  // vertical, the same: there is no vertical layout
    PutU16(eblc, FirstStrikeGlyph);
    PutU16(eblc, LastStrikeGlyph);
    for (uint32_t value : {uint32_t(ppem), uint32_t(ppem), 1u, 1u}) PutU8(eblc, value);  // 1 bit a pixel, horizontal

    // Index format 2: every glyph the same size and metrics, images one after another.
    PutU16(indexes, FirstStrikeGlyph);
    PutU16(indexes, LastStrikeGlyph);
    PutU32(indexes, SubTableArray);
    PutU16(indexes, 2);
    PutU16(indexes, 5);  // image format 5: bit-aligned, metrics in the index
    PutU32(indexes, static_cast<uint32_t>(ebdt.size()));
    PutU32(indexes, imageSize);
    int advance = side;
    for (int value : {side, side, 0, AscentPixels * scale, advance, -side / 2, 0, side})
      PutU8(indexes, static_cast<uint8_t>(value));  // BigGlyphMetrics

    for (uint32_t glyph = FirstStrikeGlyph; glyph <= LastStrikeGlyph; ++glyph) {
      int code = glyph == 1 ? 32 : FirstCode + static_cast<int>(glyph - FirstCodeGlyphId);
      Bytes image(imageSize, 0);
      for (int y = 0; code != 32 && y < side; ++y)
        for (int x = 0; x < side; ++x)
          if (IsInk(font, code, y / scale, x / scale)) {
            size_t bit = static_cast<size_t>(y * side + x);
            image[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
          }
      ebdt.insert(ebdt.end(), image.begin(), image.end());
    }
  }
  eblc.insert(eblc.end(), indexes.begin(), indexes.end());
  return {{"EBDT", ebdt}, {"EBLC", eblc}};
}
