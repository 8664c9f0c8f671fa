// The PCF importer on any bytes.
#include "formats/pcf.h"
#include "import_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzImport(data, size, [](const Bytes& bytes) { return ImportPcf(bytes); });
  return 0;
}
