// The Bdf importer on any bytes.
#include "formats/bdf.h"
#include "import_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzImport(data, size, [](const Bytes& bytes) { return ImportBdf(bytes); });
  return 0;
}
