#pragma once
// What every importer's fuzz target checks: an import gives a whole font or
// one line saying what is wrong, never reads past the bytes, and a whole font
// encodes as a font image that decodes whole again.
#include <cstdlib>
#include <vector>

#include "formats/font_formats.h"

template <typename Import>
void FuzzImport(const uint8_t* data, size_t size, Import import) {
  FontImport imported = import(Bytes(data, data + size));  // exactly as long as the input
  if (!imported.Error.empty()) return;
  std::vector<uint8_t> image(static_cast<size_t>(FontImageSize(imported.Font.Mode)));
  EncodeFontImage(imported.Font, image.data());
  FontImage again;
  if (DecodeFontImage(image.data(), image.size(), again) != FontImageCheck::Whole) std::abort();
}
