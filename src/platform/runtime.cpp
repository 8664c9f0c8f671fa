#include "runtime.h"

#include <string>

#include "machine/pc.h"
#include "path_parts.h"

uint16_t PendingIoError = 0;

void SetIoError(uint16_t code) { PendingIoError = code; }

uint16_t TakeIoError() {
  uint16_t code = PendingIoError;
  PendingIoError = 0;
  return code;
}

namespace {

// The code location is the source file and line of the failing check: the
// nearest thing we have to the segment:offset a DOS run-time prints.
std::string CodeLocation(const char* file, int line) {
  return std::string(SplitPath(file).Name) + ":" + std::to_string(line);
}

}  // namespace

void CheckIoError(const char* file, int line) {
  if (PendingIoError == 0) return;
  int code = PendingIoError;
  WriteConsole("Runtime error " + std::to_string(code) + " at " + CodeLocation(file, line) + ".\n");
  EndProgram(code);
}

void EndProgram(int code) { throw ProgramEnd{code}; }

void ResetRuntimeVariables() { PendingIoError = 0; }
