// The Psf importer on any bytes.
#include "formats/psf.h"
#include "import_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzImport(data, size, [](const Bytes& bytes) { return ImportPsf(bytes); });
  return 0;
}
