// The Raw importer on any bytes.
#include "formats/raw.h"
#include "import_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzImport(data, size, ImportRaw);
  return 0;
}
