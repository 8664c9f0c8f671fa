// The TrueType and OpenType pixel font importer on any bytes.
#include "formats/pixel_outlines.h"
#include "import_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzImport(data, size, [](const Bytes& bytes) { return ImportPixelFont(bytes); });
  return 0;
}
