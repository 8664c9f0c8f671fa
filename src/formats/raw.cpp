/*
 * Copies glyph rows to and from a headerless image in which a code's position alone gives its
 * offset.
 */
#include "raw.h"

Bytes ExportRaw(const FontImage& font) {
  // Code 33 fills bytes 264 to 271.
  Bytes raw(RawCodes * CellSize, 0);
  for (int code = FirstCode; code <= LastCode; ++code)
    for (int r = 0; r < CellSize; ++r) raw[static_cast<size_t>(code * CellSize + r)] = InkRow(font, code, r);
  return raw;
}

FontImport ImportRaw(const Bytes& bytes) {
  FontImport import = StartImport();
  if (bytes.empty() || bytes.size() % RawCodes != 0) {
    import.Error = "is " + CountOf(bytes.size(), "byte") + ", not 256 glyphs of whole rows (2048 bytes for 8 x 8)";
    return import;
  }
  // The size alone gives the height: 1536 bytes mean 6 rows, and the last 2 of each cell stay
  // blank.
  size_t rows = bytes.size() / RawCodes;
  if (rows > CellSize) {
    import.Error = "has glyphs of " + std::to_string(rows) + " rows; at most 8 fit";
    return import;
  }
  for (int code = FirstCode; code <= LastCode; ++code)
    for (size_t r = 0; r < rows; ++r)
      for (int c = 0; c < CellSize; ++c)
        if (bytes[code * rows + r] & (0x80 >> c)) SetImportedPixel(import.Font, code, static_cast<int>(r), c, 1);
  return import;
}
