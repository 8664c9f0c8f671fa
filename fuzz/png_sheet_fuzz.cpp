// The PNG sheet importer on any bytes, read as a Mono and as a Colour sheet:
// it gives a whole font or one line saying what is wrong, never reads past
// the bytes, and a whole font encodes as a font image.
#include <cstdlib>
#include <vector>

#include "formats/png_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (bool colour : {false, true}) {
    FontImport imported = ImportPngSheet(Bytes(data, data + size), colour);
    if (!imported.Error.empty()) continue;
    std::vector<uint8_t> image(static_cast<size_t>(FontImageSize(imported.Font.Mode)));
    EncodeFontImage(imported.Font, image.data());
    FontImage again;
    if (DecodeFontImage(image.data(), image.size(), again) != FontImageCheck::Whole) std::abort();
  }
  return 0;
}
