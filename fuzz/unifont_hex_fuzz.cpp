// The Unifont hex importer on any bytes.
#include "formats/unifont_hex.h"
#include "import_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzImport(data, size, [](const Bytes& bytes) { return ImportUnifontHex(bytes); });
  return 0;
}
