// The Psf importer on any bytes: it gives a whole font or one line saying what
// is wrong, never reads past the bytes, and a whole font encodes as a font image.
#include <cstdlib>
#include <vector>

#include "formats/psf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FontImport imported = ImportPsf(Bytes(data, data + size));
  if (!imported.Error.empty()) return 0;
  std::vector<uint8_t> image(static_cast<size_t>(FontImageSize(imported.Font.Mode)));
  EncodeFontImage(imported.Font, image.data());
  FontImage again;
  if (DecodeFontImage(image.data(), image.size(), again) != FontImageCheck::Whole) std::abort();
  return 0;
}
