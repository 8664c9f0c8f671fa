// The Windows font importer on any bytes.
#include "formats/windows_fnt.h"
#include "import_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzImport(data, size, [](const Bytes& bytes) { return ImportWindowsFont(bytes); });
  return 0;
}
