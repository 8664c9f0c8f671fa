// The font codec on any bytes: decoding never reads past them, and a decoded
// font written out and decoded again is the same font.
#include <cstdlib>
#include <vector>

#include "font_codec/font_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);  // exactly as long as the input
  FontImage font;
  if (DecodeFontImage(bytes.empty() ? nullptr : bytes.data(), bytes.size(), font) != FontImageCheck::Whole) return 0;
  std::vector<uint8_t> written(static_cast<size_t>(FontImageSize(font.Mode)));
  EncodeFontImage(font, written.data());
  FontImage again;
  if (DecodeFontImage(written.data(), written.size(), again) != FontImageCheck::Whole) std::abort();
  if (again.Description != font.Description || again.Mode != font.Mode || again.Glyphs != font.Glyphs) std::abort();
  if (IsColourImage(font.Mode) && again.Palette != font.Palette) std::abort();
  return 0;
}
