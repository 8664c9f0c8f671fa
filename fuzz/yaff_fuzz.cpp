// The yaff importer on any bytes.
#include "formats/yaff.h"
#include "import_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzImport(data, size, [](const Bytes& bytes) { return ImportYaff(bytes); });
  return 0;
}
