#include "colr.h"

#include "png_file.h"

Bytes ExportColr(const FontImage& font, const FontNames& names) {
  struct Layer {
    uint32_t Glyph, Index;
  };
  std::vector<PixelMask> layerMasks;
  std::vector<std::vector<Layer>> layersOf(LastCode + 1);
  uint32_t next = FirstCodeGlyphId + GlyphCount;
  for (int code = FirstCode; code <= LastCode; ++code)
    for (uint8_t index = 1; index < 16; ++index) {
      PixelMask mask = {};
      bool used = false;
      for (int i = 0; i < 64; ++i) used |= mask[i] = (PixelAt(font, code, i / 8, i % 8) & 15) == index;
      if (!used) continue;
      layerMasks.push_back(mask);
      layersOf[code].push_back({next++, index});
    }
  std::vector<SfntTable> tables = PixelOutlineTables(font, names, layerMasks, U" Color", CodeOutlines::RowRuns);

  Bytes bases, layers;
  uint32_t baseCount = 0, layerCount = 0;
  for (int code = FirstCode; code <= LastCode; ++code) {  // base glyphs in glyph id order
    if (layersOf[code].empty()) continue;
    PutU16(bases, static_cast<uint32_t>(FirstCodeGlyphId + code - FirstCode));
    PutU16(bases, layerCount);
    PutU16(bases, static_cast<uint32_t>(layersOf[code].size()));
    ++baseCount;
    for (const Layer& layer : layersOf[code]) {
      PutU16(layers, layer.Glyph);
      PutU16(layers, layer.Index);
      ++layerCount;
    }
  }
  Bytes colr;
  PutU16(colr, 0);
  PutU16(colr, baseCount);
  PutU32(colr, 14);
  PutU32(colr, 14 + static_cast<uint32_t>(bases.size()));
  PutU16(colr, layerCount);
  colr.insert(colr.end(), bases.begin(), bases.end());
  colr.insert(colr.end(), layers.begin(), layers.end());

  Bytes cpal;
  for (uint32_t field : {0u, 16u, 1u, 16u}) PutU16(cpal, field);
  PutU32(cpal, 14);
  PutU16(cpal, 0);
  for (int i = 0; i < 16; ++i) {
    PaletteColour colour = FontColour(font, i);
    for (uint32_t level : {colour.Blue, colour.Green, colour.Red, colour.Alpha}) PutU8(cpal, level);
  }
  tables.push_back({"COLR", colr});
  tables.push_back({"CPAL", cpal});
  return AssembleSfnt(tables);
}
