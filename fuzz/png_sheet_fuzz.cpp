// The PNG sheet importer on any bytes, read as a Mono and as a Colour sheet.
#include "formats/png_sheet.h"
#include "import_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (bool colour : {false, true})
    FuzzImport(data, size, [colour](const Bytes& bytes) { return ImportPngSheet(bytes, colour); });
  return 0;
}
